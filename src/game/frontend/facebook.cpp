#include "game/frontend/facebook.h"

#include "game/frontend/PromptServices.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/web/InstalledApps.h"

// Both only ask whether the ad manager exists; nothing follows from it.
void facebook::btnYes() { (void)PromptServices::of(engine()).hasAdManager(); }
void facebook::FacebookClick() { (void)PromptServices::of(engine()).hasAdManager(); }

void facebook::btnNo() { gameObject().setActive(false); }

bool facebook::checkPackageAppIsPresent(const std::string& package) const { return rm::InstalledApps::isInstalled(package); }
