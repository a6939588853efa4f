#pragma once
// Passes the settings toggle on to the touch kit's interface-compatibility
// switch (where the joysticks take their fingers from).

#include "platform/engine/core/Component.h"

class UICompatibility : public rm::Component {
public:
    void SetCompatibility(bool value);
};
