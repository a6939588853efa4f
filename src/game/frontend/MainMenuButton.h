#pragma once
// Buttons on other panels that open the rate, more-games and privacy
// dialogs, and the query whether another game is installed.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>

class MainMenuButton : public rm::Component {
public:
    rm::Ref<rm::GameObject> popupMoreGame;
    rm::Ref<rm::GameObject> popupPrivcyPolicy;

    void RateusClick();
    void MoreGamesClick();
    void PrivcyPolicyClick();
    void FacebookClick() {}
    static bool checkPackageAppIsPresent(const std::string& package);
};
