// The game's widget builders in the house style: popup and window frames, the standard buttons,
// toggles, room panels, the advertisement backing and small labels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/popup_view.h"
#include "framework/ui/ui_designer.h"

namespace eng {
class MenuItemToggle;
class Node;
class Scale9Sprite;
}  // namespace eng

namespace ccx {
class CCxLabelFrame;
class CCxMenuItemSprite;
}  // namespace ccx

namespace CxUiDesigner {

/// The lock-out of a button that is not repeatable (seconds).
inline constexpr float kButtonRepeatPeriod = 1.5f;

/// The template's full popup (dimmed back, moving front) with the front mode replaced.
void buildFullPopup(ccx::CCxPopupView* popup, const ccx::TypeForm& form,
                    ccx::CCxPopupView::ActionMode actionMode);
/// The template's view popup (only its own rectangle) with the front mode replaced.
void buildViewPopup(ccx::CCxPopupView* popup, const ccx::TypeForm& form,
                    ccx::CCxPopupView::ActionMode actionMode);
/// The template window in `parent`: frame and title over windowRect (when hasFrame), the content
/// node (12004) over contentRect, and the button menu (12008) over menuRect, which it returns.
eng::Node* createWindow1(eng::Node* parent, const eng::Rect& windowRect, const eng::Rect& contentRect,
                         const eng::Rect& menuRect, bool hasFrame);

/// A button: the image tinted `color` (darker, 0.6, while pressed), an optional caption of the
/// text key in the caption font at textPos (half sizes from the centre: (1.2, 0) right of it),
/// and the icon over the whole button. Not repeatable: locked for 1.5 s after it fires.
ccx::CCxMenuItemSprite* createButton(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                     const std::string& image, const eng::Color3B& color,
                                     const std::string& icon, const std::string& text,
                                     const eng::Color3B& textColor, const eng::Vec2& textPos,
                                     bool repeatable);
/// The standard square button ("gu_btn_back.png") in the house colour, white caption.
ccx::CCxMenuItemSprite* createButtonM(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                      const std::string& icon, const std::string& text = "",
                                      const eng::Vec2& textPos = eng::Vec2(0, 0), bool repeatable = false);
/// The standard round button ("gu_btn_back_s.png").
ccx::CCxMenuItemSprite* createButtonS(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                      const std::string& icon, const std::string& text = "",
                                      const eng::Vec2& textPos = eng::Vec2(0, 0), bool repeatable = false);

/// A toggle without sub-items, colour cascading on.
eng::MenuItemToggle* createToggle(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos);
/// A sub-item of the image tinted `color` with the icon over it, added to the toggle.
ccx::CCxMenuItemSprite* createToggleItem(eng::MenuItemToggle* toggle, const eng::Color3B& color,
                                         const std::string& image, const std::string& icon);
/// A switch: sub-item 0 shows iconOff, sub-item 1 iconOn (select true to show it on).
eng::MenuItemToggle* createToggleSwitch(ccx::NodeFactory::BasePos basePos, const eng::Vec2& pos,
                                        const eng::Color3B& color, const std::string& iconOff,
                                        const std::string& iconOn);

/// The room's name with its icon on the house-coloured base (anchor (0.5, 0)).
eng::Node* createRoomName(uint32_t roomId);
/// A locked room: the lock icon and the room's place text.
eng::Node* createRoomNameLocked(uint32_t roomId);
/// Rounds, fees and difficulty stars (compact: two short lines).
eng::Node* createRoomDetail(uint32_t roomId, bool compact, const eng::Color3B& color);
/// The level and coins needed to unlock.
eng::Node* createRoomDetailLocked(uint32_t roomId);
/// The coins (and first-place tickets) by place, each under its crown.
eng::Node* createRoomReward(uint32_t roomId, const eng::Color3B& color);

/// The band across the bottom of the window where the banner advertisement goes.
eng::Scale9Sprite* createAdBack();
/// The page counter of documents ("1/1" in the house colour).
ccx::CCxLabelFrame* createDocPageLabel(const eng::Vec2& pos);
/// A short literal text on a pink label.
ccx::CCxLabelFrame* createPopLabel(const eng::Vec2& pos, const std::string& text, float fontSize);

}  // namespace CxUiDesigner
