#pragma once
// The privacy-policy dialog's buttons. "Yes" closes it only while an ad
// manager exists (it stands for the consent the ad manager asked for).

#include "platform/engine/core/Component.h"

class PrivacyPolicy : public rm::Component {
public:
    void btnYes();
    void btnNo();
};
