#pragma once
// A panel of the loading screen with links and a play button, shown only on
// the first loading screen of a run: later ones hide it before it is drawn.

#include "platform/engine/core/Component.h"

#include <functional>
#include <string>

class LoadingGame_Manager : public rm::Component {
public:
    static bool isDisplayed;

    // Opens a link in the system browser; logs it until a browser hook is set.
    std::function<void(const std::string&)> openLink;
    // True in the frame the back key is released: Escape (or a pad's Start,
    // its alias) or the "Cancel" button (a pad's B); reads the engine's
    // input system (none: never).
    std::function<bool()> backKeyReleased;

    LoadingGame_Manager();
    void start() override;
    void update() override;

    void OpenLink(const std::string& link);
    void btnPlayClick();

    void describe(rm::Describer& d) const override;
};
