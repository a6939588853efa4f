/*
 * Hides the privacy dialog, for No at once and for Yes only when PromptServices reports an ad
 * manager; otherwise Yes leaves it open.
 */
#include "game/frontend/PrivacyPolicy.h"

#include "game/frontend/PromptServices.h"
#include "platform/engine/core/GameObject.h"

void PrivacyPolicy::btnYes() {
    if (PromptServices::of(engine()).hasAdManager()) gameObject().setActive(false);
}

void PrivacyPolicy::btnNo() { gameObject().setActive(false); }
