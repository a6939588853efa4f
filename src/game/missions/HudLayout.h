#pragma once
// Dresses the built HUD in the UI toolkit: a canvas, rectangles, labels,
// images, the health bar and stars, and the buttons bound to the HUD's
// operations. Parchment and timber colours; serif headings, sans text.

namespace rm { class GameObject; }
class UIController;

class HudLayout {
public:
    static void apply(UIController& hud);
};
