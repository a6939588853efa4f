#pragma once
// The line under the crosshair that says what the use key does with what the
// player looks at within reach: "E  Take the ammunition" at an ammunition
// box, "E  Take the cash" at a cash register, nothing elsewhere. The key is
// the one the use action is bound to now. Lives on the HUD's "UsePrompt"
// label and writes its Text when it has one.
//
// Fingers have no use key: while the on-screen controls are shown the line
// reads "Tap  Take ..." and a tap on it uses what is under the crosshair,
// through a Button on the same object. An empty line lets every touch
// through, so it never steals the look.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>

namespace rm {
class FpsUse;
}

class UsePrompt : public rm::Component {
public:
    void awake() override;
    void update() override;
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    rm::Ref<rm::FpsUse> m_use;  // the player's use action
    bool m_tapped = false;   // a finger tapped the line: use on the next update
    bool m_pressing = false; // this object holds the use press for one frame
    void show(std::string text);
};
