#pragma once
// Kit-wide settings of the on-screen controls.
//
// The interface-compatibility switch chooses where joysticks take their
// fingers from. On (the default): from the UI layer's pointer events, so a
// joystick behaves like any other element, covered by what is drawn above
// it. Off: straight from the pointers the event system tracks, whatever the
// UI above them is doing; a finger that went down inside the joystick's
// base drives it. The switch is process-wide, as a settings toggle sets it.

namespace rm {

class TouchKit {
public:
    static bool uiCompatibility();
    static void setUiCompatibility(bool on);
};

} // namespace rm
