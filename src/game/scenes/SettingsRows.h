#pragma once
// The settings the main menu and the pause dialog both show, as one table:
// a caption with a slider and its number, or a caption with a switch, down
// a column from a given height. Each screen gives its own columns; the
// menu also shows the window's own rows (frame cap, sync, fullscreen).

#include "platform/engine/core/Math.h"

namespace rm { class GameObject; }
class DesktopSettingsPanel;

class SettingsRows {
public:
    struct Columns {
        float captionX, captionWidth;
        float sliderX, sliderWidth;
        float valueX, valueWidth, valueFont;
        float toggleX, toggleSize;
        float sliderStep, toggleStep;  // the height of a slider row and of a switch row
    };
    // Fills the panel's slots; the height below the last row.
    static float build(rm::GameObject* parent, DesktopSettingsPanel& panel, const Columns& c, float y, bool window);
};
