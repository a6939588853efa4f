#pragma once
// The settings' consent switch: shows the stored advertising consent when
// the panel opens and, when flipped, rewrites it and passes it on to the
// video SDK (through the ad manager when there is one).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Toggle;
} // namespace rm

class AdConsentSetting : public rm::Component {
public:
    rm::Ref<rm::Toggle> toggle;

    void awake() override;
    void onEnable() override;
    void SetConsent(bool yes);
};
