// Document styles: per-element records with given flags, the per-tag set, classes and style sheets.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include <tinyxml2.h>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "framework/doc/common/doc_types.h"
#include "framework/doc/common/margin.h"

namespace ccx::DocCommon {

/// A style property and whether it was read from an attribute. The cascade copies only given
/// properties, so what a document does not say keeps the value it inherited.
template <typename T>
struct Given {
    T value{};
    bool given = false;

    constexpr Given() = default;
    constexpr Given(const T& v) : value(v) {}  // NOLINT: a default, not given
    /// Stores a value read from the document.
    void set(const T& v) {
        value = v;
        given = true;
    }
    /// Takes other's value when it was given.
    void replace(const Given& other) {
        if (other.given) set(other.value);
    }
    const T& operator*() const { return value; }
    const T* operator->() const { return &value; }
};

/// The style state of one document: classes by name, the current per-tag set and the base set
/// that every document starts from.
class Style {
  public:
    /// Bits of the mask of `replaceAttribs`: which groups of an element's own attributes are read.
    static constexpr int kMaskForm = 1;
    static constexpr int kMaskText = 2;
    static constexpr int kMaskBackground = 4;
    static constexpr int kMaskBlock = 8;
    static constexpr int kMaskImage = 16;
    /// The masks the viewer uses per element kind.
    static constexpr int kMaskBody = kMaskText | kMaskBlock;                               // 10
    static constexpr int kMaskDiv = kMaskForm | kMaskText | kMaskBackground | kMaskBlock;  // 15
    static constexpr int kMaskAnchor = kMaskText | kMaskBackground | kMaskBlock;           // 14
    static constexpr int kMaskImg = kMaskForm | kMaskBlock | kMaskImage;                   // 25

    /// The reading modes of image properties (the attribute names differ by mode).
    enum class ImgMode { kBackground = 4, kImage = 16, kStyleSheet = 32 };

    /// Placement of an element's node.
    struct Form {
        Given<float> scale{1.0f};
        Given<float> rotation{0.0f};  ///< clockwise degrees
        Given<Length> x;
        /// Stored negated when read from "top", so that "top" counts downwards.
        Given<Length> y;
        Given<PositionType> position{PositionType::kStatic};
        Given<float> anchorX{0.0f};
        Given<float> anchorY{1.0f};

        void clear() { *this = Form(); }
        void replace(const Form& other);
        eng::Vec2 getAnchor() const { return {*anchorX, *anchorY}; }
    };

    /// Text properties.
    struct Text {
        Given<std::string> font;  ///< a TrueType file, or a bitmap font when it ends in ".fnt"
        Given<float> fontSize{20.0f};
        Given<float> kerning{0.0f};
        Given<Length> lineHeight;
        Given<WhiteSpaceType> whiteSpace{WhiteSpaceType::kNormal};
        Given<HAlign> textAlign{HAlign::kLeft};
        Given<eng::Color3B> color{eng::Color3B::WHITE};
        Given<float> outlineWidth{0.0f};
        /// Travels with the outline width; it has no given flag of its own.
        eng::Color3B outlineColor = eng::Color3B::BLACK;

        void clear() { *this = Text(); }
        void replace(const Text& other);
        /// As replace, for the properties a link takes from its block: font, font size, kerning,
        /// line height, white space and text alignment (a link keeps its own colour and outline).
        void replaceForAnchor(const Text& parent);
    };

    /// An image: an element's own, or a block's background.
    struct Img {
        /// Travels with the source; it has no given flag of its own.
        ImageSizeType sizeType = ImageSizeType::kFill;
        Given<std::string> source;  ///< a sprite-frame name
        Given<eng::Rect> capInsets;
        Given<eng::Color3B> blendColor{eng::Color3B::WHITE};

        void clear() { *this = Img(); }
        void replace(const Img& other);
    };

    /// One element's complete style.
    struct Block {
        Form form;
        Text text;
        Img img;
        Given<std::string> link;
        Given<CCxMargin> margin;
        Given<CCxMargin> padding;
        Given<Length> width;
        Given<Length> height;
        Given<HAlign> align{HAlign::kLeft};
        Given<FloatType> floating{FloatType::kNone};

        void clear() { *this = Block(); }
        void replace(const Block& other);
        float getAlignFraction() const { return DocCommon::getAlignFraction(*align); }
        float getTextAlignFraction() const { return DocCommon::getAlignFraction(*text.textAlign); }
    };

    /// One block per tag, in the order "body", "h1", "div", "a", "img".
    struct StyleSet {
        enum Tag { kBody = 0, kH1, kDiv, kA, kImg, kCount };
        static constexpr const char* kTagNames[kCount] = {"body", "h1", "div", "a", "img"};

        std::array<Block, kCount> blocks;

        void clear() { *this = StyleSet(); }
        Block& operator[](Tag tag) { return blocks[tag]; }
        const Block& operator[](Tag tag) const { return blocks[tag]; }
        /// The block of a tag name, or none for another name.
        Block* find(std::string_view tagName);
    };

    /// Starts a document: the current set becomes a copy of the base set, the classes are cleared.
    void initDocParam();

    StyleSet& getBaseStyleSet() { return base_; }
    StyleSet& getStyleSet() { return current_; }
    const StyleSet& getStyleSet() const { return current_; }
    /// The class of that name, or none.
    const Block* getClass(std::string_view name) const;
    size_t getClassCount() const { return classes_.size(); }

    // The property parsers: read the element's attributes of one group.
    static void parseFormAttribs(const tinyxml2::XMLElement* element, Form* form);
    static void parseTextAttribs(const tinyxml2::XMLElement* element, Text* text);
    static void parseImgAttribs(const tinyxml2::XMLElement* element, Img* img, ImgMode mode);
    static void parseBlockAttribs(const tinyxml2::XMLElement* element, Block* block);
    /// A style-sheet entry: block, form and text properties, the image in background mode, then
    /// the style-sheet image names over it ("image-src" wins over "background-image").
    static void parseStyleChild(const tinyxml2::XMLElement* element, Block* block);

    /// Applies an element's own style to a block that starts as its tag's style: its class first,
    /// then the attribute groups of the mask, so own attributes win over the class and the class
    /// over the tag.
    void replaceAttribs(const tinyxml2::XMLElement* element, Block* block, int mask) const;

    /// A style sheet: every child of the element defines a class ("_name") or extends a tag's
    /// block ("body", "h1", "div", "a", "img"); other children are ignored.
    void parseStyle(const tinyxml2::XMLElement* styleElement);
    /// Reads a style file and parses each top-level "style" element; false when it cannot be read.
    bool load(const std::string& path);

  private:
    std::map<std::string, Block, std::less<>> classes_;
    StyleSet current_;
    StyleSet base_;
};

}  // namespace ccx::DocCommon
