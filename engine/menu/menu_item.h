// Menu items: the plain item, label items, sprite and image items, and toggles of sub-items.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace eng {

class SpriteFrame;

/// Something a menu can press: a node with a callback that takes the item itself as sender. A
/// menu selects the item under a touch when it goes down, unselects it when the touch leaves and
/// activates it when the touch is lifted over it. Items are anchored at their centre; the hit area
/// is the content rectangle in the item's own space (so it turns and scales with the item).
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);
    bool init() override;
    bool initWithCallback(Callback callback);

    /// Fires the callback when the item is enabled.
    virtual void activate();
    /// The touch went down on (or moved back onto) the item.
    virtual void selected();
    /// The touch left the item, or ended.
    virtual void unselected();
    /// A disabled item is skipped by its menu and never fires.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// The content rectangle in the parent's space (the item's bounding box).
    Rect rect() const { return getBoundingBox(); }
    /// Whether a world point (design units) falls on the item's content rectangle.
    bool containsWorldPoint(const Vec2& worldPoint) const;

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item showing any text node (usually a Label). Selected it zooms to 1.2 times its scale;
/// disabled it shows the label in the disabled colour (grey unless set).
class MenuItemLabel : public MenuItem {
  public:
    static constexpr int kZoomActionTag = 0x0C0A1E1;

    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool init() override { return MenuItem::init(); }
    bool initWithLabel(Node* label, Callback callback);
    ~MenuItemLabel() override;

    /// Replaces the text node; the item's size becomes its size.
    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    /// Changes the text of a Label and takes its new size (nothing for other nodes).
    void setString(std::string_view text);
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void fitToLabel();

    Node* label_ = nullptr;  // a child
    Color3B disabledColor_ = Color3B::GRAY;
    Color3B enabledColor_ = Color3B::WHITE;
    float restingScale_ = 1.0f;
    bool zoomActive_ = false;  // from a press until the release zoom is over
};

/// An item of three images: the normal one, the one shown while selected, the one shown while
/// disabled. A missing selected or disabled image shows the normal one instead. The item takes
/// the normal image's size; images are centred in it. Colour and opacity cascade to the images.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage = nullptr,
                                  Node* disabledImage = nullptr, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Callback callback) {
        return create(normalImage, selectedImage, nullptr, std::move(callback));
    }
    bool init() override { return MenuItem::init(); }
    bool initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    /// Shows the image of the current state and hides the others.
    void updateImagesVisibility();

  private:
    void replaceImage(Node*& slot, Node* image, int z);

    Node* normal_ = nullptr;  // children
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

/// A sprite item made from image files or from sprite frames of the cache.
class MenuItemImage : public MenuItemSprite {
  public:
    /// Empty names leave out the selected or disabled image. None when the normal image cannot
    /// be loaded.
    static MenuItemImage* create(std::string_view normalFile, std::string_view selectedFile = {},
                                 std::string_view disabledFile = {}, Callback callback = nullptr);
    static MenuItemImage* create(std::string_view normalFile, std::string_view selectedFile,
                                 Callback callback) {
        return create(normalFile, selectedFile, {}, std::move(callback));
    }
    /// The same from frames of the sprite-frame cache.
    static MenuItemImage* createWithSpriteFrameNames(std::string_view normalFrame,
                                                     std::string_view selectedFrame = {},
                                                     std::string_view disabledFrame = {},
                                                     Callback callback = nullptr);
    bool init() override { return MenuItemSprite::init(); }

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

/// A list of sub-items of which one is shown. Each activation selects the next sub-item (the
/// last wraps round to the first) and then fires the toggle's callback, so the callback reads
/// the new index. Selection and the enabled state are passed to the sub-items.
class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* create();
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    template <typename... Rest>
    static MenuItemToggle* createWithCallback(Callback callback, MenuItem* first, Rest*... rest) {
        return createWithCallback(std::move(callback), std::vector<MenuItem*>{first, rest...});
    }
    bool init() override;
    bool initWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    /// Appends a sub-item (retained). The first one added becomes the one shown.
    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return subItems_; }
    /// Shows sub-item `index` (ignored when out of range).
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    /// The sub-item shown, or none when there are none.
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    std::vector<MenuItem*> subItems_;  // retained
    unsigned selectedIndex_ = 0;
    bool shown_ = false;  // whether subItems_[selectedIndex_] is our child
};

}  // namespace eng
