#pragma once
// Readies a level for the timedemo: presses Start as soon as the start
// dialog shows, keeps the player standing (no damage) so the enemies go on
// fighting for the whole flight, and hands the view to the timedemo's
// camera path by switching off the player's look and movement.

#include "platform/engine/core/Component.h"

namespace rm {
class Application;
} // namespace rm

class TimedemoPilot : public rm::Component {
public:
    // A pilot object in the scene running now.
    static void install(rm::Application& app);

    void update() override;
    void describe(rm::Describer& d) const override;

    bool started() const { return m_started; }

private:
    bool m_started = false;
};
