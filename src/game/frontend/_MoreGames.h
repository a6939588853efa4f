#pragma once
// The more-games dialog's buttons. "Yes" closes it only while an ad manager
// exists; "no" always does.

#include "platform/engine/core/Component.h"

class _MoreGames : public rm::Component {
public:
    void btnYes();
    void btnNo();
};
