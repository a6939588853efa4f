#include "game/bot/CampaignPilot.h"

#include "game/bot/AutoplaySettings.h"
#include "game/frontend/WeaponStatus.h"
#include "game/missions/LevelLoader.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/GunCatalog.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {
constexpr int kPause = 20;     // frames between taps: what a tap opened has drawn
constexpr int kMaxPlays = 60;  // a campaign the bot cannot finish still ends
}

CampaignPilot::CampaignPilot(rm::Application& app, int campaign) : m_app(app), m_campaign(campaign) {
    m_app.engine().addSystem(this);
}

CampaignPilot::~CampaignPilot() { m_app.engine().removeSystem(this); }

void CampaignPilot::install(rm::Application& app, int campaign) {
    AutoplaySettings::enabled = true;
    AutoplaySettings::exit = AutoplaySettings::Exit::Home;
    // Owned by the app's script commands (as the autoplay system is), so it
    // leaves the engine before the engine goes; the command says how far it got.
    auto pilot = std::make_shared<CampaignPilot>(app, campaign);
    app.commands().add("campaign", "campaign (the campaign pilot's progress)",
                       [pilot](rm::ScriptContext& c, const rm::ScriptCommands::Args&) -> std::string {
                           c.out << fmt::format("campaign next={} played={} bought={}\n", pilot->nextLevel() + 1,
                                                pilot->levelsPlayed(), pilot->gunsBought());
                           return {};
                       });
}

bool CampaignPilot::visible(const std::string& path) const {
    rm::GameObject* o = m_app.engine().find(path);
    return o && o->activeInHierarchy();
}

bool CampaignPilot::tap(const std::string& path) {
    rm::GameObject* o = m_app.engine().find(path);
    m_wait = kPause;
    if (!o || !o->activeInHierarchy()) return false;
    bool ok = m_app.ui().events().tap(o);
    if (!ok) rm::Log::warning("autoplay-campaign: could not tap " + path);
    return ok;
}

int CampaignPilot::levelCount() const {
    static int n = [this] {
        std::string err;
        auto c = LevelLoader::load(LevelLoader::pathFor(m_campaign ? "gangster" : "sheriff"), err);
        return c ? int(c->levels.size()) : 0;
    }();
    return n;
}

int CampaignPilot::nextLevel() const {
    // A win unlocks the level after it, even after the last: the furthest
    // unlocked level is the one to play, and one past the last means done.
    auto status = [this](int i) {
        return m_campaign ? PrefsManager::getCurrentGangsterLevelStatus(i) : PrefsManager::getCurrentSherifLevelStatus(i);
    };
    for (int i = levelCount(); i > 0; --i)
        if (status(i) == PrefsManager::unLocked) return i == levelCount() ? -1 : i;
    return 0;
}

void CampaignPilot::inShop() {
    const std::string shop = "MainCanvas/GunSelection/";
    // A marksman's choice: the gun that puts most damage on one head over a
    // clip, bought when it beats every gun owned and the cash allows.
    static const std::optional<rm::GunCatalog> guns = [] {
        std::string err;
        return rm::GunCatalog::load(rm::GunCatalog::defaultPath(), err);
    }();
    auto score = [](const WeaponStatus* w) {
        const rm::GunSpec* g = guns ? guns->find(rm::GunCategory::Primary, w->gunID) : nullptr;
        return g && g->pellets == 1 ? g->damage * float(std::min(g->clip, 5)) : 0.0f;
    };
    float ownedBest = 0.0f;
    for (WeaponStatus* w : m_app.engine().findObjectsOfType<WeaponStatus>(true))
        if (w->isPrimary && WeaponStatus::isOwned(true, w->gunID, w->gunPrice)) ownedBest = std::max(ownedBest, score(w));
    WeaponStatus* best = nullptr;
    for (WeaponStatus* w : m_app.engine().findObjectsOfType<WeaponStatus>(true)) {
        if (!w->isPrimary || WeaponStatus::isOwned(true, w->gunID, w->gunPrice)) continue;
        if (w->gunPrice > PrefsManager::getTotalCash() || score(w) <= ownedBest) continue;
        if (!best || score(w) > score(best)) best = w;
    }
    const std::string buy = shop + "BuyPrimary/Yes";
    if (visible(buy)) {
        tap(buy);
        ++m_bought;
        return;
    }
    if (best) {
        const std::string gun = shop + "PrimaryGuns/Guns/" + std::to_string(best->gunID);
        if (!visible(gun)) tap(shop + "PrimaryGuns/Buttons/" + std::to_string(best->gunID));
        else tap(gun + "/Buy");
        return;
    }
    // Nothing to buy: play with the best gun owned, once it is on show.
    for (WeaponStatus* w : m_app.engine().findObjectsOfType<WeaponStatus>()) {
        if (!w->isPrimary || !w->playBtn || !w->playBtn->activeInHierarchy() || score(w) < ownedBest) continue;
        tap(shop + "PrimaryGuns/Guns/" + std::to_string(w->gunID) + "/Play");
        ++m_levelsPlayed;
        return;
    }
    // The shown gun is not ours: show the best one owned.
    WeaponStatus* owned = nullptr;
    for (WeaponStatus* w : m_app.engine().findObjectsOfType<WeaponStatus>(true))
        if (w->isPrimary && WeaponStatus::isOwned(true, w->gunID, w->gunPrice) && (!owned || score(w) > score(owned)))
            owned = w;
    if (owned) tap(shop + "PrimaryGuns/Buttons/" + std::to_string(owned->gunID));
}

void CampaignPilot::onUi(rm::Engine& engine) {
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    // A fresh store asks for advertising consent first.
    if (visible("Splash/Consent/Accept")) {
        tap("Splash/Consent/Accept");
        return;
    }
    // An advert in front of the menus: closed (a video skipped) once it
    // lets itself be, as a player does; until then, wait it out.
    if (visible("Adverts/FullScreen")) {
        for (const char* close : {"Adverts/FullScreen/Box/Close", "Adverts/FullScreen/Box/Skip"})
            if (visible(close)) {
                tap(close);
                return;
            }
        return;
    }
    // The prompts that come up between levels (the rate prompt after every
    // third win, an update): a player says no and plays on.
    for (const char* no : {"RatePrompt/RateDialog/No", "UpdatePrompt/UpdateDialog/Cancel"})
        if (visible(no)) {
            tap(no);
            return;
        }
    rm::Scene* scene = engine.scenes().activeScene();
    if (!scene || scene->name() != "Main") return;
    const int next = nextLevel();
    if (next >= 0 && m_levelsPlayed >= kMaxPlays) {
        std::cout << fmt::format("autoplay-campaign: gave up campaign={} at level={} after {} plays\n",
                                 m_campaign ? "gangster" : "sheriff", next + 1, m_levelsPlayed)
                  << std::flush;
        m_app.requestQuit(1);
        m_wait = 1000000;
        return;
    }
    if (next < 0) {
        std::cout << fmt::format("autoplay-campaign: done campaign={} levels={} played={} guns bought={} cash={}\n",
                                 m_campaign ? "gangster" : "sheriff", levelCount(), m_levelsPlayed, m_bought,
                                 PrefsManager::getTotalCash())
                  << std::flush;
        m_app.requestQuit(0);
        m_wait = 1000000;
        return;
    }
    const std::string list = m_campaign ? "MainCanvas/GangsterLevels" : "MainCanvas/SherifLevels";
    if (visible("MainCanvas/GunSelection")) inShop();
    else if (visible(list)) tap(list + "/Levels/" + std::to_string(next));
    else if (visible("MainCanvas/MainMenu")) tap(m_campaign ? "MainCanvas/MainMenu/Gangster" : "MainCanvas/MainMenu/Sheriff");
    else m_wait = kPause;  // a dialog or the loading panel: wait it out
}
