#pragma once
// The rate-us prompt: one for the whole run. Counts completed levels and
// shows its dialog every `displayPopupAfter` of them until the player has
// rated; the count starts from 0 each run, the rated mark is stored for
// good. A second copy arriving with a reloaded scene removes itself.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>

namespace rm {
class GameObject;
}

class RateUS_Popup : public rm::Component {
public:
    static RateUS_Popup* instance;
    // Preference key: int 1 once the player has rated.
    static inline const std::string isRated = "isRated";

    rm::Ref<rm::GameObject> popUp;
    int displayPopupAfter = 3;
    int allowedStars = 5;
    int rateUScount = 0;

    RateUS_Popup();
    void awake() override;
    void onDestroy() override;

    // Called each time a level is completed.
    void CheckRateUS();
    void OnRateUs();
    void SetGameAsRated();
    void btnRateClick();
    void btnNoClick();
    void RateUs(int stars);

    void describe(rm::Describer& d) const override;

private:
    void hidePopUp();
};
