/*
 * Opens dialogs by activating their panels, and asks the platform whether a package is installed.
 * The rate dialog is reached through RateUS_Popup::instance, so without that object the click does
 * nothing.
 */
#include "game/frontend/MainMenuButton.h"
#include "game/frontend/RateUS_Popup.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/web/InstalledApps.h"

void MainMenuButton::RateusClick() {
    if (RateUS_Popup* rate = RateUS_Popup::instance)
        if (rm::GameObject* p = rate->popUp.get()) p->setActive(true);
}

void MainMenuButton::MoreGamesClick() {
    if (rm::GameObject* o = popupMoreGame.get()) o->setActive(true);
}

void MainMenuButton::PrivcyPolicyClick() {
    if (rm::GameObject* o = popupPrivcyPolicy.get()) o->setActive(true);
}

bool MainMenuButton::checkPackageAppIsPresent(const std::string& package) { return rm::InstalledApps::isInstalled(package); }
