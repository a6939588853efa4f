#pragma once
// The update prompt: offered when the version published remotely (stored
// under "Version" by the remote configuration fetch) is set and differs
// from ours. Lives across scene loads until the player dismisses it; with
// `restrictUpdate` on it cannot be dismissed. One prompt at a time: a copy
// built by a later menu load goes at once, and after a dismissal no copy
// shows again in this run.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class GameObject;
}

class UpDateGame : public rm::Component {
public:
    rm::Ref<rm::GameObject> upgradePopUp;
    bool restrictUpdate = false;

    static UpDateGame* instance;
    static bool dismissed;

    UpDateGame();
    void awake() override;
    void start() override;
    void onDestroy() override;

    bool isUpdateRequire() const;
    void btnUpdate();
    void btnCancel();

    void describe(rm::Describer& d) const override;
};
