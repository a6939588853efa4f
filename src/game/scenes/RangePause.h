#pragma once
// The range's pause: Esc or the pad's Start stops the clock and shows the
// dialog (back to the range, or out to the main menu). While the range is
// played the mouse pointer is held for the look, and let go for the dialog.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

class RangePause : public rm::Component {
public:
    rm::Ref<rm::GameObject> dialog;

    void update() override;
    void onDisable() override;
    void describe(rm::Describer& d) const override;

    void pause();
    void resume();
    void leave();
    bool paused() const { return m_paused; }

private:
    bool m_paused = false;
    bool m_wasPlaying = false;
};
