#pragma once
// The line under the crosshair that says what the use key does with what the
// player looks at within reach: "E  Take the ammunition" at an ammunition
// box, "E  Take the cash" at a cash register, nothing elsewhere. The key is
// the one the use action is bound to now. Lives on the HUD's "UsePrompt"
// label and writes its Text when it has one.

#include "platform/engine/core/Component.h"

#include <string>

class UsePrompt : public rm::Component {
public:
    void update() override;
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    void show(std::string text);
};
