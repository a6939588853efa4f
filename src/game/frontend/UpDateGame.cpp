/*
 * Decides whether to show an update prompt and keeps one instance of it across scene loads. awake
 * settles which copy holds the static pointer; start then removes a prompt already dismissed, or
 * makes the object persistent and opens the popup if the versions differ. Both statics outlive the
 * objects, so a later copy sees what an earlier one left.
 */
#include "game/frontend/UpDateGame.h"

#include "game/frontend/MoreGame.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"

UpDateGame* UpDateGame::instance = nullptr;
bool UpDateGame::dismissed = false;

namespace {
// Clears both statics when the static reset runs, so neither a stale pointer nor an old dismissal
// carries over.
const bool g_reset = rm::registerStaticReset([] {
    UpDateGame::instance = nullptr;
    UpDateGame::dismissed = false;
});
} // namespace

UpDateGame::UpDateGame() { (void)g_reset; }

void UpDateGame::awake() {
    if (instance && instance != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
}

void UpDateGame::onDestroy() {
    if (instance == this) instance = nullptr;
}

void UpDateGame::start() {
    // A copy turned away in awake must not open a second popup, should its start still run.
    if (instance != this) return;
    if (dismissed && !restrictUpdate) {
        engine().destroy(&gameObject());
        return;
    }
    if (!gameObject().parent())
        engine().scenes().dontDestroyOnLoad(&gameObject());
    else
        rm::Log::warning("the update prompt should sit on a root object to outlive its scene");
    if (isUpdateRequire())
        if (rm::GameObject* p = upgradePopUp.get()) p->setActive(true);
}

// Without a store or a stored version the published value falls back to ours, which gives false.
// The test is for difference, not order: with ours at 1.2, both 1.1 and 1.3 give true.
bool UpDateGame::isUpdateRequire() const {
    const std::string& ours = rm::GameConfig::of(engine()).version;
    const rm::PrefStore* prefs = rm::PrefStore::active();
    const std::string published = prefs ? prefs->getString(MoreGame::Version, ours) : ours;
    return published != ours && !published.empty();
}

void UpDateGame::btnUpdate() { rm::LinkOpener::of(engine()).openLink(rm::GameConfig::of(engine()).appDetailsPage()); }

void UpDateGame::btnCancel() {
    if (restrictUpdate) return;
    if (rm::GameObject* p = upgradePopUp.get()) p->setActive(false);
    // Set on the class, because the copy built by the next load checks it in start.
    dismissed = true;
    engine().destroy(&gameObject());
}

void UpDateGame::describe(rm::Describer& d) const {
    d.field("restrictUpdate", restrictUpdate);
    d.field("isUpdateRequire", isUpdateRequire());
}
