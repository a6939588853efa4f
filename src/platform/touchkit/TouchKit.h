#pragma once
// Kit-wide settings of the on-screen controls, owned by the engine (one
// set per engine; a fresh engine starts with the defaults).
//
// The interface-compatibility switch chooses where joysticks take their
// fingers from. On (the default): from the UI layer's pointer events, so a
// joystick behaves like any other element, covered by what is drawn above
// it. Off: straight from the pointers the event system tracks, whatever the
// UI above them is doing; a finger that went down inside the joystick's
// base drives it. A settings toggle sets it for every joystick at once.

#include "platform/engine/core/Engine.h"

namespace rm {

class TouchKit {
public:
    static TouchKit& of(Engine& engine) { return engine.owned<TouchKit>(); }

    bool uiCompatibility() const { return m_uiCompatibility; }
    void setUiCompatibility(bool on) { m_uiCompatibility = on; }

private:
    bool m_uiCompatibility = true;
};

} // namespace rm
