// The kinds of sharing that the platform's sharing layer understands, passed through unchanged.
#pragma once

#include <string_view>

namespace ccx {

/// The system's own sharing dialog: the kind the game sends.
inline constexpr char CCxSnsShare[] = "sns_share";
/// The named services a platform may offer besides the dialog.
inline constexpr char CCxSnsTwitter[] = "sns_twitter";
inline constexpr char CCxSnsFacebook[] = "sns_facebook";
inline constexpr char CCxSnsLine[] = "sns_line";
inline constexpr char CCxSnsInstagram[] = "sns_instagram";

/// True for the kinds that carry a picture ("sns_share" and "sns_twitter"); every other kind
/// shares the message alone.
inline bool isSnsKindWithPicture(std::string_view kind) {
    return kind == CCxSnsShare || kind == CCxSnsTwitter;
}

}  // namespace ccx
