#pragma once
// Dresses the built HUD in the UI toolkit: a canvas, rectangles, labels,
// images, the health bar and stars, and the buttons bound to the HUD's
// operations. Parchment and timber colours; serif headings, sans text.
//
// Where each element sits and how it looks is one table in HudLayout.cpp,
// a row an element by its path under the HUD, read in order by one
// routine; what the parts do (the slider, the filled health segments, the
// stars in front of their sockets) is wired in code after it. A second,
// shorter table gives the top bar its places on a screen held upright.

namespace rm { class GameObject; }
class UIController;

class HudLayout {
public:
    static void apply(UIController& hud);
};
