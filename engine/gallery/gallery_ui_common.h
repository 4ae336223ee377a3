// Small helpers shared by the gallery's pages of menus, widgets, particles and sounds.
#pragma once

#include <string>

#include "engine/gallery/gallery_assets.h"
#include "engine/scene/node.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"

namespace gallery {

inline constexpr float kPageWidth = 640.0f;
inline constexpr float kPageHeight = 1024.0f;
inline const eng::Color3B kHouseColor(140, 0, 80);

/// A TrueType label added to `parent` (none without a font).
inline eng::Label* caption(eng::Node* parent, const Assets& assets, const std::string& text, float size,
                           const eng::Vec2& position, const eng::Color3B& color = eng::Color3B::WHITE,
                           int z = 5) {
    if (assets.ttf.empty()) return nullptr;
    eng::Label* label = eng::Label::createWithTTF(text, assets.ttf, size);
    if (!label) return nullptr;
    label->setPosition(position);
    label->setColor(color);
    parent->addChild(label, z);
    return label;
}

/// A button on the gallery's nine-slice frame with a title, `size` large.
inline eng::ui::Button* frameButton(const Assets& assets, const std::string& title, const eng::Size& size,
                                    const eng::Color3B& color = eng::Color3B(255, 215, 235)) {
    eng::ui::Button* button = eng::ui::Button::create();
    button->setScale9Enabled(true);
    button->setCapInsets(eng::Rect(16, 16, 16, 16));
    if (!assets.frame9.empty()) button->loadTextureNormal(assets.frame9);
    button->setContentSize(size);
    if (!assets.ttf.empty()) button->setTitleFontName(assets.ttf);
    button->setTitleFontSize(24);
    button->setTitleText(title);
    button->setTitleColor(eng::Color3B(40, 20, 40));
    button->setColor(color);
    button->setPressedActionEnabled(true);
    return button;
}

}  // namespace gallery
