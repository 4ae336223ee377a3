// Labels: TrueType text (SDL2_ttf), bitmap-font text (BMFont files), and system-font text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/blend_func.h"
#include "engine/scene/node.h"
#include "engine/text/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class BMFont;
class Texture;

/// A text node. Its content size is the text's box: the dimensions when set (a width alone wraps
/// the text and the height follows the lines), otherwise the size of the laid-out text. Text is
/// UTF-8; "\n" breaks lines; lines wrap at spaces and between Japanese characters.
///
/// TrueType and system labels render their text once into a texture (white, tinted when drawn,
/// at the view's pixel scale so it stays sharp) and keep it until the text, font, size, box or
/// alignment changes: an unchanged label costs one quad per frame. Bitmap-font labels lay out
/// their glyph quads once per change in the same way.
class Label : public Node {
  public:
    enum class Kind { kNone, kTrueType, kBitmapFont, kSystemFont };

    static Label* create();
    /// A TrueType label; `fontFile` is a ".ttf"/".otf" resource. None when the font cannot be opened.
    static Label* createWithTTF(std::string_view text, std::string_view fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::kLeft,
                                TextVAlignment vAlignment = TextVAlignment::kTop);
    /// A bitmap-font label; `maxLineWidth` (0: none) wraps it. None when the font cannot be loaded.
    static Label* createWithBMFont(std::string_view fntFile, std::string_view text,
                                   TextHAlignment hAlignment = TextHAlignment::kLeft, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    /// A label in an installed font family (the default font when the family is not installed).
    static Label* createWithSystemFont(std::string_view text, std::string_view font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::kLeft,
                                       TextVAlignment vAlignment = TextVAlignment::kTop);

    bool init() override;
    bool initWithTTF(std::string_view text, std::string_view fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithBMFont(std::string_view fntFile, std::string_view text, TextHAlignment hAlignment,
                        int maxLineWidth);
    bool initWithSystemFont(std::string_view text, std::string_view font, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    ~Label() override;

    Kind getLabelKind() const { return kind_; }
    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    /// The box: a width of 0 means no wrapping, a height of 0 means as tall as the lines.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    float getWidth() const { return dimensions_.width; }
    float getHeight() const { return dimensions_.height; }
    /// The wrapping width (the box width).
    void setMaxLineWidth(float width) { setWidth(width); }
    float getMaxLineWidth() const { return dimensions_.width; }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    /// Extra space between characters, in design units (negative pulls them together).
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return kerning_; }
    /// Extra space between lines, in design units.
    void setLineSpacing(float space);
    float getLineSpacing() const { return lineSpacing_; }
    /// The distance from one line to the next, in design units.
    float getLineHeight() const;
    /// A colour multiplied into the node colour (white by default).
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    /// The font size of TrueType and system labels (design units).
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setTTFFontSize(float size) { setSystemFontSize(size); }
    int getStringNumLines() const;
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// Lays out first, so it is the size of the current text.
    const Size& getContentSize() const override;
    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  private:
    struct GlyphQuad {
        int page = 0;
        Vec2 corners[4];  // node space: top-left, bottom-left, top-right, bottom-right
        Vec2 uvs[4];
    };

    bool initTrueType(std::string_view text, const std::string& fontPath, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment,
                      Kind kind);
    void markDirty();
    void updateLayout();
    void layoutTrueType();
    void layoutBitmapFont();
    void renderTrueType();
    float renderScale() const;

    Kind kind_ = Kind::kNone;
    std::string text_;
    std::u32string codepoints_;
    std::string fontPath_;
    float fontSize_ = 0.0f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::kLeft;
    TextVAlignment vAlignment_ = TextVAlignment::kTop;
    float kerning_ = 0.0f;
    float lineSpacing_ = 0.0f;
    Color4B textColor_ = Color4B::WHITE;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    bool layoutDirty_ = true;
    std::vector<TextLine> lines_;
    // TrueType: the pixel size of the font at the render scale (0: it did not open), and the
    // text texture. The font itself is asked for where it is used: the open fonts are bounded.
    int fontPixels_ = 0;
    float scale_ = 1.0f;
    std::vector<float> lineOffsets_;  // x of each line in the box, pixels
    float boxWidthPx_ = 0.0f, boxHeightPx_ = 0.0f, firstLineTopPx_ = 0.0f, lineHeightPx_ = 0.0f;
    bool textureDirty_ = true;
    Texture* texture_ = nullptr;  // retained
    // Bitmap font.
    const BMFont* bmfont_ = nullptr;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace eng
