#pragma once
// Dresses the built HUD in the UI toolkit: a canvas, rectangles, labels,
// images, the health bar and stars, and the buttons bound to the HUD's
// operations. Parchment and timber colours; serif headings, sans text.

#include <string_view>

namespace rm { class GameObject; }
class UIController;

class HudLayout {
public:
    static void apply(UIController& hud);
    // A sight picture that leaves the sides of the view clear (no scope tube).
    static bool isOpenSight(std::string_view sprite) { return sprite.empty() || sprite == "scope_iron"; }
};
