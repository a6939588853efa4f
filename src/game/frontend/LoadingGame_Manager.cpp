/*
 * Shows a panel once per run and hides it on a link, the play button or the back key. The
 * constructor installs default openLink and backKeyReleased hooks, which can be replaced
 * afterwards. The static isDisplayed carries the "already shown" state from one instance to the
 * next.
 */
#include "game/frontend/LoadingGame_Manager.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/web/LinkOpener.h"

bool LoadingGame_Manager::isDisplayed = false;

namespace {
// Lives for the whole run; only a fresh engine (a test) starts it over.
const bool g_reset = rm::registerStaticReset([] { LoadingGame_Manager::isDisplayed = false; });
} // namespace

LoadingGame_Manager::LoadingGame_Manager() {
    (void)g_reset;
    openLink = [this](const std::string& link) { rm::LinkOpener::of(engine()).openLink(link); };
    backKeyReleased = [this] {
        rm::InputSystem* input = engine().service<rm::InputSystem>();
        return input && (input->getKeyUp(rm::Key::Escape) || input->getButtonUp("Cancel"));
    };
}

void LoadingGame_Manager::start() {
    // The flag is tested before it is set: the first panel finds false and stays up, each later
    // one finds true and hides itself.
    if (isDisplayed) gameObject().setActive(false);
    isDisplayed = true;
}

void LoadingGame_Manager::update() {
    if (backKeyReleased && backKeyReleased()) btnPlayClick();
}

void LoadingGame_Manager::OpenLink(const std::string& link) {
    if (openLink) openLink(link);
    gameObject().setActive(false);
}

void LoadingGame_Manager::btnPlayClick() { gameObject().setActive(false); }

void LoadingGame_Manager::describe(rm::Describer& d) const {
    d.field("active", gameObject().activeInHierarchy());
    d.field("isDisplayed", isDisplayed);
}
