#pragma once
// For the timedemo of the range: the kit player stands still and lets the
// timedemo's camera path have the view.

#include "platform/engine/core/Component.h"

class RangeFlythrough : public rm::Component {
public:
    void update() override;

private:
    bool m_done = false;
};
