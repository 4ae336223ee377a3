// Labels.
#include "engine/text/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/text/bmfont.h"
#include "engine/text/font_locator.h"
#include "engine/text/ttf_font.h"

namespace eng {
namespace {

// Lays text out in lines and draws it, either as one texture rendered through SDL_ttf or as a quad
// per glyph of a bitmap font. Setters only store values and mark the label dirty; the measuring
// getters and draw call updateLayout, which redoes the layout when needed. For TrueType text the
// layout leaves lines, offsets and box size in rendered pixels, and draw then has renderTrueType
// paint them into texture_. Layout must therefore come before rendering. The text colour is
// applied at draw time and needs neither step.
float alignOffset(float box, float content, int alignment) {
    if (alignment == 1) return (box - content) / 2.0f;
    if (alignment == 2) return box - content;
    return 0.0f;
}

// Copies the coverage of white text on a TTF surface into an alpha canvas at (x, y), keeping
// the larger coverage where lines overlap.
void blendCoverage(SDL_Surface* surface, std::vector<uint8_t>& canvas, int width, int height, int x, int y) {
    // The function takes over the surface and frees it at the end, so callers can pass the result
    // of a render call directly; a failed render arrives as null and adds nothing.
    if (!surface) return;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        for (int row = 0; row < argb->h; ++row) {
            const int cy = y + row;
            // Rows and columns outside the canvas are dropped, which cuts off text larger than the
            // label's box and keeps the index below in range.
            if (cy < 0 || cy >= height) continue;
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<size_t>(row) * argb->pitch);
            for (int col = 0; col < argb->w; ++col) {
                const int cx = x + col;
                if (cx < 0 || cx >= width) continue;
                // In ARGB8888 the alpha is the top byte of the 32-bit value.
                const auto a = static_cast<uint8_t>(src[col] >> 24);
                uint8_t& dst = canvas[static_cast<size_t>(cy) * width + cx];
                dst = std::max(dst, a);
            }
        }
        // Only a converted copy is freed here; without a conversion `argb` is the surface itself,
        // which the last line frees.
        if (argb != surface) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
}

// `v` must point to at least four vertices, the corners of one quad.
void setQuadColor(Vertex* v, const Color4B& c) {
    for (int i = 0; i < 4; ++i) {
        v[i].r = c.r;
        v[i].g = c.g;
        v[i].b = c.b;
        v[i].a = c.a;
    }
}

}  // namespace

Label* Label::create() {
    return createAutoreleased<Label>();
}

Label* Label::createWithTTF(std::string_view text, std::string_view fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        // Plain delete is right here: the label has not been autoreleased yet and nobody else has
        // seen it.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(std::string_view fntFile, std::string_view text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& /*imageOffset*/) {
    auto* label = new Label();
    if (!label->initWithBMFont(fntFile, text, hAlignment, maxLineWidth)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(std::string_view text, std::string_view font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->initWithSystemFont(text, font, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Label::initTrueType(std::string_view text, const std::string& fontPath, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment,
                         Kind kind) {
    init();
    if (fontPath.empty() || fontSize <= 0.0f) return false;
    // Opens the font at its unscaled size just to learn whether it can be used. The layout later
    // asks for the size that suits the view's scale.
    if (!getTrueTypeFont(fontPath, std::max(1, static_cast<int>(std::lround(fontSize))))) return false;
    kind_ = kind;
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    setString(text);
    // setString returns early for unchanged text, so a label initialised again with the same text
    // but another font or size needs this call.
    markDirty();
    return true;
}

bool Label::initWithTTF(std::string_view text, std::string_view fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    const std::string path = findFontFile(fontFile);
    if (path.empty()) {
        log(LogLevel::kWarning, "font not found: %.*s", static_cast<int>(fontFile.size()), fontFile.data());
        return false;
    }
    return initTrueType(text, path, fontSize, dimensions, hAlignment, vAlignment, Kind::kTrueType);
}

bool Label::initWithSystemFont(std::string_view text, std::string_view font, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    std::string path = findFontFile(font);
    // A system label accepts any installed font when the requested one is not found, whereas
    // initWithTTF fails in that case.
    if (path.empty()) path = findSystemFontFile("");
    if (path.empty()) {
        log(LogLevel::kWarning, "no installed font for a system label");
        return false;
    }
    return initTrueType(text, path, fontSize, dimensions, hAlignment, vAlignment, Kind::kSystemFont);
}

bool Label::initWithBMFont(std::string_view fntFile, std::string_view text, TextHAlignment hAlignment,
                           int maxLineWidth) {
    init();
    bmfont_ = BMFont::get(fntFile);
    if (!bmfont_) return false;
    kind_ = Kind::kBitmapFont;
    hAlignment_ = hAlignment;
    // The maximum line width becomes the box width. Zero, which negative values also become, lets
    // the box take the width of the text.
    dimensions_ = Size(static_cast<float>(std::max(0, maxLineWidth)), 0.0f);
    setString(text);
    markDirty();
    return true;
}

Label::~Label() {
    if (texture_) texture_->release();
}

void Label::markDirty() {
    layoutDirty_ = true;
    textureDirty_ = true;
}

void Label::setString(std::string_view text) {
    // Empty text does not take this shortcut, since its codepoints are empty too: setting "" again
    // marks the label dirty once more.
    if (text == text_ && !codepoints_.empty()) return;
    text_ = text;
    codepoints_ = decodeUtf8(text_);
    markDirty();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, and a side of 0 makes the box fit the text on that side.
    const Size size(std::max(0.0f, width), std::max(0.0f, height));
    if (size == dimensions_) return;
    dimensions_ = size;
    markDirty();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlignment_ && vAlignment == vAlignment_) return;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    markDirty();
}

void Label::setAdditionalKerning(float space) {
    if (space == kerning_) return;
    kerning_ = space;
    markDirty();
}

void Label::setLineSpacing(float space) {
    if (space == lineSpacing_) return;
    lineSpacing_ = space;
    markDirty();
}

void Label::setSystemFontSize(float size) {
    // Labels made from a font file are resized too; a bitmap font has one fixed size, so the call
    // does nothing there.
    if (size <= 0.0f || size == fontSize_ || kind_ == Kind::kBitmapFont) return;
    fontSize_ = size;
    markDirty();
}

// The result includes the extra line spacing and is in label units: the TrueType height is stored
// in rendered pixels and divided by the scale. It is 0 when the font could not be opened.
float Label::getLineHeight() const {
    const_cast<Label*>(this)->updateLayout();
    if (kind_ == Kind::kBitmapFont) return static_cast<float>(bmfont_->config().lineHeight) + lineSpacing_;
    return fontPixels_ > 0 ? lineHeightPx_ / scale_ : 0.0f;
}

int Label::getStringNumLines() const {
    const_cast<Label*>(this)->updateLayout();
    return static_cast<int>(lines_.size());
}

// Brings the layout up to date first, so a size read right after setString already fits the new
// text. The const_cast is there because layout fills in stored results from a const method.
const Size& Label::getContentSize() const {
    const_cast<Label*>(this)->updateLayout();
    return Node::getContentSize();
}

float Label::renderScale() const {
    const GLView* view = Director::getInstance()->getOpenGLView();
    // The larger of the two scales is used, so text is not too coarse along either axis. Below 1
    // it stays 1 and above 4 it stays 4; a scale of 1.3333 becomes 1.33. Without a view it is 1.
    const float s = view ? std::max(view->getScaleX(), view->getScaleY()) : 1.0f;
    // Whole hundredths: a window being resized does not re-render on every pixel.
    return std::round(std::clamp(s, 1.0f, 4.0f) * 100.0f) / 100.0f;
}

void Label::updateLayout() {
    if (kind_ == Kind::kTrueType || kind_ == Kind::kSystemFont) {
        // TrueType text is laid out again when the view's scale has changed, even if no setter
        // ran. Comparing floats exactly works because scale_ was itself a result of renderScale.
        if (!layoutDirty_ && renderScale() == scale_) return;
        layoutTrueType();
    } else if (kind_ == Kind::kBitmapFont) {
        // Bitmap glyphs are laid out in label units, so the view's scale plays no part.
        if (!layoutDirty_) return;
        layoutBitmapFont();
    }
    layoutDirty_ = false;
}

// Works in rendered pixels, that is label units times scale_, and converts back only for the
// content size. A 20-unit font at scale 1.5 is opened at 30 pixels.
void Label::layoutTrueType() {
    scale_ = renderScale();
    // A change of scale leads here without markDirty, and the old texture would otherwise be drawn
    // at the wrong size.
    textureDirty_ = true;
    const int pixels = std::max(1, static_cast<int>(std::lround(fontSize_ * scale_)));
    TTF_Font* font = getTrueTypeFont(fontPath_, pixels);
    // Zero records that the font did not open: getLineHeight then returns 0 and renderTrueType
    // leaves the label without a texture.
    fontPixels_ = font ? pixels : 0;
    lines_.clear();
    lineOffsets_.clear();
    if (!font) {
        Node::setContentSize(dimensions_);
        return;
    }
    const float extra = kerning_ * scale_;
    // Gives the width `current` adds after `previous`. With a zero `previous` there is no pair, so
    // neither kerning nor extra spacing is added. Failed metrics count as an advance of 0.
    auto advance = [font, extra](char32_t previous, char32_t current) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(font, current, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        float a = static_cast<float>(adv);
        if (previous)
            a += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, current)) + extra;
        return a;
    };
    if (!codepoints_.empty()) lines_ = breakLines(codepoints_, dimensions_.width * scale_, advance);
    lineHeightPx_ = static_cast<float>(TTF_FontLineSkip(font)) + lineSpacing_ * scale_;
    float textWidth = 0.0f;
    for (TextLine& line : lines_) {
        // Only for text without extra spacing, which renderTrueType draws a whole line at a time.
        // With spacing, glyphs are placed singly and the width from breakLines stands; it also
        // stands when measuring fails.
        if (kerning_ == 0.0f && line.end > line.begin) {
            // The renderer's own measure of the line, so alignment matches the pixels.
            int w = 0, h = 0;
            const std::string utf8 =
                encodeUtf8(std::u32string_view(codepoints_).substr(line.begin, line.end - line.begin));
            if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0) line.width = static_cast<float>(w);
        }
        textWidth = std::max(textWidth, line.width);
    }
    const float textHeight = static_cast<float>(lines_.size()) * lineHeightPx_;
    // A set width wins over the text: 100 units at scale 1.5 give 150 pixels. A fitted width is
    // rounded up so that the last, partly covered column has room.
    boxWidthPx_ = dimensions_.width > 0.0f ? dimensions_.width * scale_ : std::ceil(textWidth);
    boxHeightPx_ = dimensions_.height > 0.0f ? dimensions_.height * scale_ : textHeight;
    // The enum's value is the alignment number: 1 centres, 2 moves to the far edge, and others
    // give 0. For a 150-pixel box and 60 pixels of text, that is 45, 90 or 0. Text taller than the
    // box gives a negative offset, so centred text is cut at both ends.
    firstLineTopPx_ = alignOffset(boxHeightPx_, textHeight, static_cast<int>(vAlignment_));
    for (const TextLine& line : lines_) {
        // One offset per line, in the order of lines_: renderTrueType uses the same index for
        // both.
        lineOffsets_.push_back(alignOffset(boxWidthPx_, line.width, static_cast<int>(hAlignment_)));
    }
    Node::setContentSize(Size(boxWidthPx_ / scale_, boxHeightPx_ / scale_));
}

// Paints the lines found by layoutTrueType into a new texture. It relies on the box, offsets and
// font size left there, so draw calls it only after updateLayout.
void Label::renderTrueType() {
    // Cleared before the work starts, so a render that fails is not repeated on each draw but
    // waits for the next change.
    textureDirty_ = false;
    if (texture_) {
        // The old texture goes before the early return below, so a label whose text became empty
        // stops showing the former text.
        texture_->release();
        texture_ = nullptr;
    }
    const int width = static_cast<int>(std::ceil(boxWidthPx_)),
              height = static_cast<int>(std::ceil(boxHeightPx_));
    TTF_Font* font = fontPixels_ > 0 ? getTrueTypeFont(fontPath_, fontPixels_) : nullptr;
    // A label without lines or with an empty box is left without a texture, and draw then adds
    // nothing.
    if (!font || lines_.empty() || width <= 0 || height <= 0) return;
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
    const SDL_Color white{255, 255, 255, 255};
    const float extra = kerning_ * scale_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& line = lines_[i];
        size_t end = line.end;
        while (end > line.begin && (codepoints_[end - 1] == U' ' || codepoints_[end - 1] == U'\t')) --end;
        // A line of nothing but blanks is not drawn but still takes up its row, because y is
        // worked out from the line's index.
        if (end == line.begin) continue;
        // The whole product is rounded, not each step, so errors do not add up: a height of 30.5
        // puts lines at 0, 31 and 61.
        const int y = static_cast<int>(std::lround(firstLineTopPx_ + static_cast<float>(i) * lineHeightPx_));
        if (kerning_ == 0.0f) {
            const std::string utf8 =
                encodeUtf8(std::u32string_view(codepoints_).substr(line.begin, end - line.begin));
            blendCoverage(TTF_RenderUTF8_Blended(font, utf8.c_str(), white), coverage, width, height,
                          static_cast<int>(std::lround(lineOffsets_[i])), y);
            continue;
        }
        // With extra spacing every glyph is placed by hand.
        float pen = lineOffsets_[i];
        for (size_t k = line.begin; k < end; ++k) {
            const char32_t c = codepoints_[k];
            // Kerning and extra spacing must be added just as in the advance function of
            // layoutTrueType, or the glyphs would not fill the width the line was aligned with.
            if (k > line.begin) {
                pen +=
                    static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, codepoints_[k - 1], c)) + extra;
            }
            int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
            if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
            // A space has nothing to paint but still moves the pen below.
            if (c != U' ') {
                // A glyph that reaches left of the pen (negative minx) has its surface moved left
                // by as much: pen 10 and minx -2 paint from x = 8. A positive minx adds nothing
                // here.
                blendCoverage(TTF_RenderGlyph32_Blended(font, c, white), coverage, width, height,
                              static_cast<int>(std::lround(pen)) + std::min(0, minx), y);
            }
            pen += static_cast<float>(adv);
        }
    }
    // Each pixel is white and only its alpha carries the text, so draw can tint the texture
    // through the vertex colours and a new colour needs no new render.
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    texture_ = new Texture();
    if (!texture_->initWithData(rgba.data(), width, height, false)) {
        // Drops the unusable texture and leaves texture_ null, which draw takes as nothing to
        // show.
        texture_->release();
        texture_ = nullptr;
    }
}

// Places a quad for each visible glyph, in label units with y up from the bottom of the box. The
// quads stay in glyphs_ until the next layout; draw only transforms and colours them.
void Label::layoutBitmapFont() {
    lines_.clear();
    glyphs_.clear();
    const BMFontConfiguration& cfg = bmfont_->config();
    const float extra = kerning_;
    auto advance = [&cfg, extra](char32_t previous, char32_t current) {
        const BMFontGlyph* g = cfg.glyph(current);
        float a = g ? static_cast<float>(g->xAdvance) : 0.0f;
        if (previous) a += static_cast<float>(cfg.kerning(previous, current)) + extra;
        return a;
    };
    if (!codepoints_.empty()) lines_ = breakLines(codepoints_, dimensions_.width, advance);
    const float lineHeight = static_cast<float>(cfg.lineHeight) + lineSpacing_;
    float textWidth = 0.0f;
    for (const TextLine& line : lines_) textWidth = std::max(textWidth, line.width);
    const float textHeight = static_cast<float>(lines_.size()) * lineHeight;
    const float boxWidth = dimensions_.width > 0.0f ? dimensions_.width : textWidth;
    const float boxHeight = dimensions_.height > 0.0f ? dimensions_.height : textHeight;
    // Distances from the top are turned into heights above the bottom. In a box of 100 with 40 of
    // centred text the offset is 30, so the first line's top is at 70; with a line height of 20
    // the second is at 50.
    const float top = boxHeight - alignOffset(boxHeight, textHeight, static_cast<int>(vAlignment_));
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& line = lines_[i];
        float pen = alignOffset(boxWidth, line.width, static_cast<int>(hAlignment_));
        const float lineTop = top - static_cast<float>(i) * lineHeight;
        for (size_t k = line.begin; k < line.end; ++k) {
            const char32_t c = codepoints_[k];
            const BMFontGlyph* g = cfg.glyph(c);
            if (!g) continue;
            if (k > line.begin) pen += static_cast<float>(cfg.kerning(codepoints_[k - 1], c)) + extra;
            const Texture* page = bmfont_->page(g->page);
            // Glyphs without an area, such as a space, and glyphs whose page is missing get no
            // quad, but the pen still moves past them.
            if (g->width > 0 && g->height > 0 && page && page->getPixelsWide() > 0) {
                GlyphQuad q;
                q.page = g->page;
                const float left = pen + static_cast<float>(g->xOffset);
                const float right = left + static_cast<float>(g->width);
                // The glyph's yOffset counts downwards from the top of the line, so it is
                // subtracted here, where y points up.
                const float glyphTop = lineTop - static_cast<float>(g->yOffset);
                const float bottom = glyphTop - static_cast<float>(g->height);
                // Corners run top left, bottom left, top right, bottom right. The uvs below must
                // keep this order, because draw pairs the two by index.
                q.corners[0] = Vec2(left, glyphTop);
                q.corners[1] = Vec2(left, bottom);
                q.corners[2] = Vec2(right, glyphTop);
                q.corners[3] = Vec2(right, bottom);
                const float tw = static_cast<float>(page->getPixelsWide()),
                            th = static_cast<float>(page->getPixelsHigh());
                // A glyph reaching past its page would make the renderer refuse the whole batch.
                auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
                // Page pixels become fractions of the page: x 64 and width 32 on a page 256 wide
                // give 0.25 to 0.375.
                const float u0 = unit(static_cast<float>(g->x) / tw),
                            u1 = unit(static_cast<float>(g->x + g->width) / tw);
                const float v0 = unit(static_cast<float>(g->y) / th),
                            v1 = unit(static_cast<float>(g->y + g->height) / th);
                q.uvs[0] = Vec2(u0, v0);
                q.uvs[1] = Vec2(u0, v1);
                q.uvs[2] = Vec2(u1, v0);
                q.uvs[3] = Vec2(u1, v1);
                glyphs_.push_back(q);
            }
            pen += static_cast<float>(g->xAdvance);
        }
    }
    Node::setContentSize(Size(boxWidth, boxHeight));
}

void Label::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (kind_ == Kind::kNone || getDrawOpacity() == 0) return;
    // Must come before glyphs_ and textureDirty_ are read, since the layout rebuilds the one and
    // may set the other.
    updateLayout();
    const Color3B& c = getDrawColor();
    // The node's colour and opacity are combined with the label's text colour on each draw, so
    // changing any of them needs no new layout or texture.
    const Color4B color(multiplyChannel(c.r, textColor_.r), multiplyChannel(c.g, textColor_.g),
                        multiplyChannel(c.b, textColor_.b), multiplyChannel(getDrawOpacity(), textColor_.a));
    if (color.a == 0) return;
    if (kind_ == Kind::kBitmapFont) {
        for (const GlyphQuad& q : glyphs_) {
            const Texture* page = bmfont_->page(q.page);
            if (!page || !page->getSDLTexture()) continue;
            // Asked for one quad at a time because neighbouring glyphs may lie on different pages,
            // and each quad needs the texture of its own page.
            Vertex* v = queue.addQuads(page, blend_, 1);
            for (int i = 0; i < 4; ++i) {
                const Vec2 p = transform.apply(q.corners[i]);
                v[i].x = p.x;
                v[i].y = p.y;
                v[i].u = q.uvs[i].x;
                v[i].v = q.uvs[i].y;
            }
            setQuadColor(v, color);
        }
        return;
    }
    // Rendering waits until the label is really drawn, so several changes between two draws cost
    // one render.
    if (textureDirty_) renderTrueType();
    if (!texture_ || !texture_->getSDLTexture()) return;
    const Size& content = Node::getContentSize();
    // The quad takes its size from the texture, not the content size, so texture pixels are not
    // stretched. At scale 1 a box 45.5 high has a 46-pixel texture; the quad hangs from the top
    // edge and reaches 0.5 below the box.
    const float w = static_cast<float>(texture_->getPixelsWide()) / scale_;
    const float h = static_cast<float>(texture_->getPixelsHigh()) / scale_;
    const Vec2 corners[4] = {
        {0.0f, content.height}, {0.0f, content.height - h}, {w, content.height}, {w, content.height - h}};
    // v is 0 at the top row of the texture, so it goes with the upper corners; the order matches
    // `corners`.
    const Vec2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    Vertex* v = queue.addQuads(texture_, blend_, 1);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners[i]);
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].u = uvs[i].x;
        v[i].v = uvs[i].y;
    }
    setQuadColor(v, color);
}

}  // namespace eng
