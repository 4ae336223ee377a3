// Every nine-slice frame of the game with the cap insets its screens stretch it with.
#pragma once

#include "tools/assets/contact/image_ops.h"

namespace assets {

/// One use of a nine-slice frame: the frame name and the inset rectangle the code gives it.
struct NineSliceUse {
    const char* frame;
    Insets insets;
};

/// The frames and insets named by the screens (a frame used with two inset rectangles is listed
/// twice); the art must keep its corners and edges outside every listed centre.
inline constexpr NineSliceUse kNineSliceUses[] = {
    {"gu_label_frame9.png", {16, 16, 32, 32}},      {"gu_label_frame9_2.png", {16, 16, 32, 32}},
    {"gu_label_frame9_4.png", {16, 16, 118, 8}},    {"gu_label_frame9_edge.png", {24, 24, 32, 32}},
    {"gu_label_frame9_edge.png", {16, 16, 32, 32}}, {"gu_label_frame9_edge2.png", {26, 26, 28, 28}},
    {"gu_popup2_frame9.png", {40, 60, 80, 12}},     {"gu_popup2_inner_frame9.png", {5, 42, 150, 49}},
    {"gu_ribbon_frame9_1.png", {10, 8, 72, 48}},    {"gu_ribbon_frame9_2.png", {10, 8, 72, 48}},
    {"gu_time_frame9.png", {32, 32, 110, 40}},      {"gu_menu_panel.png", {290, 22, 160, 20}},
    {"gu_menu_panel2.png", {64, 64, 84, 110}},      {"cu_deco_frame9_1.png", {140, 70, 58, 90}},
    {"cu_ad_back.png", {290, 22, 160, 20}},         {"cu_bar_base.png", {12, 12, 40, 5}},
    {"cu_bar_inner.png", {12, 12, 40, 5}},          {"tu_panel_bottom_l.png", {150, 170, 15, 95}},
    {"tu_panel_bottom_r.png", {15, 170, 15, 95}},
};

}  // namespace assets
