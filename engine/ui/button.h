// The button widget: normal, pressed and disabled pictures, a title, a zoom while pressed.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/widget.h"

namespace eng {
class Label;
}

namespace eng::ui {

/// A widget that shows one of three pictures (normal; pressed while a touch is down inside;
/// disabled), with an optional title text in the middle. A missing pressed picture shows the
/// normal one; a missing disabled picture shows the normal one tinted grey. With the pressed
/// action on, the picture and title zoom by (1 + zoom scale) while pressed; the hit area stays.
///
/// Size: by default the button takes the normal picture's size (the title's size when there is
/// no picture). Setting a content size fixes it: the pictures are stretched over it (as
/// nine-slices when scale-9 is on). The pictures and the title are children at z -2 and -1,
/// centred and anchored at their middle, so nodes put into them sit relative to the centre.
/// Touch is on by default; clicks come through the widget's click and touch events.
class Button : public Widget {
  public:
    static constexpr int kZoomActionTag = 0x0B0770;

    static Button* create();
    /// Empty names leave a picture out.
    static Button* create(std::string_view normal, std::string_view pressed = {},
                          std::string_view disabled = {}, TextureResType type = TextureResType::kLocal);
    bool init() override;
    bool init(std::string_view normal, std::string_view pressed, std::string_view disabled,
              TextureResType type);

    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                      TextureResType type = TextureResType::kLocal);
    /// An empty name or a missing picture leaves that state without a picture.
    void loadTextureNormal(std::string_view name, TextureResType type = TextureResType::kLocal);
    void loadTexturePressed(std::string_view name, TextureResType type = TextureResType::kLocal);
    void loadTextureDisabled(std::string_view name, TextureResType type = TextureResType::kLocal);
    /// Switches the pictures between plain sprites and nine-slices (the pictures are reloaded;
    /// nodes put into the old picture nodes go with them).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    /// The stretchable centre of nine-slice pictures (pixels, y down; zero: the middle third).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    /// How much larger the picture is shown while pressed (0.1: 10 %).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(std::string_view text);
    std::string getTitleText() const { return titleText_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    /// A ".ttf"/".otf" resource, or an installed family ("" is the default font). A new font
    /// makes a new title label.
    void setTitleFontName(std::string_view name);
    const std::string& getTitleFontName() const { return titleFontName_; }
    /// The title label, made on first use (none when no font can be opened).
    Label* getTitleRenderer();
    Label* getTitleLabel() { return getTitleRenderer(); }

    /// The picture nodes of the three states (always there, empty until a picture is loaded).
    Node* getRendererNormal() const { return normal_.node; }
    Node* getRendererClicked() const { return pressed_.node; }
    Node* getRendererDisabled() const { return disabled_.node; }
    /// Whether a picture was loaded for the state.
    bool hasNormalPicture() const { return normal_.loaded; }
    bool hasPressedPicture() const { return pressed_.loaded; }
    bool hasDisabledPicture() const { return disabled_.loaded; }

    void ignoreContentAdaptWithSize(bool ignore) override;

  protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

  private:
    struct Picture {
        Node* node = nullptr;  // a child: a Sprite, or a Scale9Sprite with scale-9 on
        std::string name;
        TextureResType type = TextureResType::kLocal;
        Size size;  // the picture's own size
        bool loaded = false;
        float baseScaleX = 1.0f, baseScaleY = 1.0f;
    };
    void makePictureNode(Picture& picture);
    void loadPicture(Picture& picture, std::string_view name, TextureResType type);
    void layoutChildren();
    void adaptSize();
    void zoom(Node* node, float baseX, float baseY, float factor);
    Label* makeTitleLabel();

    Picture normal_, pressed_, disabled_;
    bool scale9_ = false;
    Rect capInsets_;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
    Label* title_ = nullptr;  // a child, made on first use
    std::string titleText_;
    std::string titleFontName_;
    float titleFontSize_ = 24.0f;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace eng::ui
