// Blend functions as pairs of GL blend-factor numbers (the values particle files store).
#pragma once

#include <cstdint>

namespace eng {

/// GL blend factors.
namespace gl {
inline constexpr uint32_t kZero = 0;
inline constexpr uint32_t kOne = 1;
inline constexpr uint32_t kSrcColor = 0x0300;
inline constexpr uint32_t kOneMinusSrcColor = 0x0301;
inline constexpr uint32_t kSrcAlpha = 0x0302;
inline constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
inline constexpr uint32_t kDstAlpha = 0x0304;
inline constexpr uint32_t kOneMinusDstAlpha = 0x0305;
inline constexpr uint32_t kDstColor = 0x0306;
inline constexpr uint32_t kOneMinusDstColor = 0x0307;
}  // namespace gl

/// How a drawn pixel combines with what is already there: result = src * srcFactor + dst * dstFactor
/// (the same factors for colour and alpha).
struct BlendFunc {
    uint32_t src = gl::kSrcAlpha;
    uint32_t dst = gl::kOneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc& o) const = default;

    /// Whether a fully transparent source pixel leaves the target as it is: it weighs nothing
    /// under a source factor of its alpha, or adds nothing under one when its colour is
    /// premultiplied (black); and the target is kept or added to.
    constexpr bool keepsTargetUnderClear(bool premultipliedSource) const {
        const bool weighsNothing = src == gl::kSrcAlpha || (src == gl::kOne && premultipliedSource);
        return weighsNothing && (dst == gl::kOneMinusSrcAlpha || dst == gl::kOne);
    }
    /// Whether a fully opaque source pixel replaces the target: the source counts whole (its
    /// alpha or one) and the target not at all.
    constexpr bool replacesTargetWhenOpaque() const {
        return (src == gl::kSrcAlpha || src == gl::kOne) &&
               (dst == gl::kOneMinusSrcAlpha || dst == gl::kZero);
    }

    /// Replaces what is there.
    static const BlendFunc DISABLE;
    /// Straight alpha ("normal").
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    /// Colours already multiplied by their alpha.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    /// Adds the source, weighted by its alpha.
    static const BlendFunc ADDITIVE;
    /// Multiplies with what is there.
    static const BlendFunc MULTIPLY;
};

inline constexpr BlendFunc BlendFunc::DISABLE{gl::kOne, gl::kZero};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{gl::kSrcAlpha, gl::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{gl::kOne, gl::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ADDITIVE{gl::kSrcAlpha, gl::kOne};
inline constexpr BlendFunc BlendFunc::MULTIPLY{gl::kDstColor, gl::kOneMinusSrcAlpha};

}  // namespace eng
