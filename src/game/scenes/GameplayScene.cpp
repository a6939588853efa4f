#include "game/scenes/GameplayScene.h"

#include "game/frontend/DesktopSettings.h"
#include "game/frontend/GenericPopup.h"
#include "game/missions/CampaignChoice.h"
#include "game/missions/Level.h"
#include "game/missions/LevelLoader.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionBuilder.h"
#include "game/missions/MissionHooks.h"
#include "game/missions/MissionServices.h"
#include "game/missions/UIController.h"
#include "game/player/ControlSets.h"
#include "game/player/MobleInputController.h"
#include "game/player/PointerLock.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayArt.h"
#include "game/scenes/HudMenus.h"
#include "game/scenes/MapBuilder.h"
#include "game/scenes/MapLoader.h"
#include "game/scenes/SetPieces.h"
#include "game/scenes/SplashScene.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/nav/NavMeshSource.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/ui/Slider.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/WeaponSet.h"

#include <fmt/format.h>

#include <memory>

namespace {

// What the registered scene builds from.
std::shared_ptr<const GameplayScene::Content> g_registered;

const CampaignData& campaignOf(const GameplayScene::Content& c, int k) { return k == 1 ? c.gangster : c.sheriff; }

int storedLevel(int campaign) {
    return campaign == 1 ? PrefsManager::getCurrentGangsterLevel() : PrefsManager::getCurrentSherifLevel();
}

const MapData* mapOf(const GameplayScene::Content& c, const LevelRecordData& l) {
    auto it = c.maps.find(l.map);
    return it == c.maps.end() ? nullptr : &it->second;
}

// A level without a map still needs something to stand on.
void flatGround(rm::Scene& scene, rm::GameObject* parent) {
    rm::GameObject* g = scene.createObject("Ground", parent);
    g->transform().setPosition({0.0f, -0.5f, 0.0f});
    g->addComponent<rm::BoxCollider>()->setSize({400.0f, 1.0f, 400.0f});
}

}  // namespace

int GameplayScene::campaignIndex(const std::string& name) {
    if (name == "sheriff") return 0;
    if (name == "gangster") return 1;
    return -1;
}

int GameplayScene::generalLevelIndex(int campaign, int level) {
    return campaign == 1 ? kGangsterLevelBase + level : level;
}

bool GameplayScene::choose(const Content& content, int campaign, int level) {
    if (campaign != 0 && campaign != 1) return false;
    if (level < 0 || level >= int(campaignOf(content, campaign).levels.size())) return false;
    CampaignChoice::sORg = campaign;
    if (campaign == 1) PrefsManager::setCurrentGangsterLevel(level);
    else PrefsManager::setCurrentSherifLevel(level);
    PrefsManager::setCurrentLevel(generalLevelIndex(campaign, level));
    return true;
}

std::optional<GameplayScene::Content> GameplayScene::load(std::string& error) {
    Content c;
    auto s = LevelLoader::load(LevelLoader::pathFor("sheriff"), error);
    if (!s) return std::nullopt;
    auto g = LevelLoader::load(LevelLoader::pathFor("gangster"), error);
    if (!g) return std::nullopt;
    auto guns = rm::GunCatalog::load(rm::GunCatalog::defaultPath(), error);
    if (!guns) return std::nullopt;
    c.sheriff = std::move(*s);
    c.gangster = std::move(*g);
    c.guns = std::move(*guns);
    for (const CampaignData* camp : {&c.sheriff, &c.gangster})
        for (size_t i = 0; i < camp->levels.size(); ++i) {
            const LevelRecordData& l = camp->levels[i];
            if (l.map.empty()) {
                error = fmt::format("{}: $.levels[{}].map: expected the name of a map (a level needs ground to be played)",
                                    LevelLoader::pathFor(camp->campaign), i);
                return std::nullopt;
            }
            if (c.maps.count(l.map)) continue;
            std::string err;
            auto m = MapLoader::load(MapLoader::pathFor(l.map), err);
            if (!m) {
                // A level with no ground under it cannot be played: stop here.
                error = err.empty() ? "map " + l.map + ": cannot be loaded" : err;
                return std::nullopt;
            }
            c.maps.emplace(l.map, std::move(*m));
        }
    return c;
}

void GameplayScene::build(rm::SceneBuild& b, const Content& content) {
    rm::Scene& scene = b.scene();
    rm::Engine& engine = b.engine();
    // Only the level about to be played is built in full: its actors, its
    // map and art, its nav mesh. The others keep their records.
    int campaign = CampaignChoice::sORg;
    int level = campaign == 0 || campaign == 1 ? storedLevel(campaign) : -1;
    const LevelRecordData* played = nullptr;
    if (campaign == 0 || campaign == 1) {
        const CampaignData& camp = campaignOf(content, campaign);
        if (level >= 0 && level < int(camp.levels.size())) played = &camp.levels[size_t(level)];
    }

    // The nav mesh first, on a worker, while the rest is built.
    rm::NavSystem* nav = played ? engine.service<rm::NavSystem>() : nullptr;
    const rm::Scene* target = &scene;
    if (nav) {
        rm::NavMeshSource source;
        if (const MapData* m = mapOf(content, *played)) MapBuilder::addToNavSource(*m, source);
        else source.addBox({0.0f, -0.5f, 0.0f}, {200.0f, 0.5f, 200.0f});
        SetPieces::addToNavSource(*played, source);
        nav->buildAsync(std::move(source), {}, target);
    }

    // Each its own frame of the load, so the loading bar follows the work:
    // the missions, the map, the art, then the wait for the nav mesh.
    struct Dressed {
        rm::GameObject* object;
        const MapData* map;
        const LevelRecordData* data;
        int campaign;
    };
    struct Built {
        MissionScene ms;
        std::vector<Dressed> dressed;
    };
    auto built = std::make_shared<Built>();
    b.step([&scene, &engine, &content, built, played, campaign, level] {
        MissionBuilder::Setup setup;
        setup.sheriff = &content.sheriff;
        setup.gangster = &content.gangster;
        setup.guns = &content.guns;
        // No level to play (a campaign that does not exist): all of them, as
        // before there was a choice.
        setup.playedCampaign = played ? campaign : -1;
        setup.playedLevel = played ? level : -1;
        built->ms = MissionBuilder::build(scene, setup);
        const MissionScene& ms = built->ms;
        // The result screen opens to the theme.
        if (ms.hud && ms.hud->levelCompleteDialog) {
            auto* tune = ms.hud->levelCompleteDialog->addComponent<rm::AudioSource>(rm::ClipLibrary::standard().get("theme"));
            tune->setPlayOnAwake(false);
            tune->setBus(rm::AudioBus::Menu);
        }
        // A run started straight in a level never saw the splash that makes the popups.
        if (!GenericPopup::instance) SplashScene::buildPopupService(scene);

        // The game's rules for this scene, all of them here.
        MissionHooks::install(engine, ms.hud);         // deaths, hits, the HUD's answers, popups, the rate prompt
        ControlSets::installHooks(engine);             // the control layouts, the stored loadout
        GameplayArt::installEffectDressing(engine);    // impacts, dynamite and blasts
        MissionServices::of(engine).refreshMenuCash.install([](int) {});  // no main menu here
        SetPieces::installRevive(engine);                                  // the horse back on its route

        // Both on-screen control sets on the HUD's canvas; the level controller
        // switches on the one its level asks for.
        if (ms.hud && ms.playerObject) {
            ControlSets::Wiring w;
            w.input = ms.playerObject->getComponent<rm::FpsInput>();
            w.weapons = ms.playerObject->getComponent<rm::WeaponSet>();
            UIController* hud = ms.hud;
            w.pause = [hud] { hud->OnCLickPause(); };
            rm::GameObject* canvas = &hud->gameObject();
            canvas->addComponent<PointerLock>();
            ControlSet standing = ControlSets::buildStanding(scene, canvas, w);
            ControlSet walking = ControlSets::buildWalking(scene, canvas, w);
            for (LevelsController* lc : {ms.sheriff, ms.gangster}) {
                if (!lc) continue;
                lc->UI = standing.root;
                lc->UIwalkable = walking.root;
            }
            // The pause dialog's sensitivity slider is the touch bridges' to handle.
            if (rm::GameObject* o = hud->sensitivitySlider.object.get())
                if (auto* slider = o->getComponent<rm::Slider>()) {
                    rm::Ref<MobleInputController> bridges[2] = {standing.bridge, walking.bridge};
                    slider->onValueChanged.addListener([bridges, hud](float v) {
                        for (const auto& b : bridges)
                            if (MobleInputController* m = b.get()) m->onSensitivityValueChange(v);
                        DesktopSettings::applyMouse(hud->engine());
                    });
                }
            HudMenus::build(*hud);
        }

        // The levels to dress, each with its map (null: a flat ground).
        LevelsController* controllers[2] = {ms.sheriff, ms.gangster};
        for (int k = 0; k < 2; ++k) {
            if (!controllers[k]) continue;
            const CampaignData& camp = campaignOf(content, k);
            for (size_t i = 0; i < camp.levels.size() && i < controllers[k]->levels.size(); ++i) {
                if (played && (k != campaign || int(i) != level)) continue;
                if (rm::GameObject* levelObject = controllers[k]->levels[i].get())
                    built->dressed.push_back({levelObject, mapOf(content, camp.levels[i]), &camp.levels[i], k});
            }
        }
    });
    // Each level's map lives under its level object, so only the level being
    // played has colliders in the world.
    b.step([&scene, &content, built] {
        GameplayArt::sky(scene);
        GameplayArt::player(scene, built->ms, content.guns);
        for (const Dressed& d : built->dressed) {
            if (d.map) MapBuilder::build(scene, d.object, *d.map);
            else flatGround(scene, d.object);
        }
    });
    b.step([&scene, built] {
        for (const Dressed& d : built->dressed) {
            GameplayArt::level(scene, d.object, d.map, d.campaign);
            SetPieces::build(scene, d.object, *d.data, d.campaign);
            // A player that rides its start point becomes part of that point's
            // hierarchy; the framework skips the player's whole hierarchy in its
            // rays, so that point must not sit under the level with the enemies.
            if (Level* L = d.object->getComponent<Level>(); L && L->makeObjectChiledOfPosition && L->playerStartPosition)
                L->playerStartPosition->setParent(nullptr, true);
        }
    });
    if (nav) b.pollingStep([nav, target] { return !nav->building() || nav->builtFor(target); });
}

bool GameplayScene::registerIn(rm::Application& app, std::string& error) {
    auto content = load(error);
    if (!content) return false;
    auto shared = std::make_shared<const Content>(std::move(*content));
    g_registered = shared;
    app.engine().scenes().registerScene(kBuildIndex, kName, [shared](rm::SceneBuild& b) { build(b, *shared); });
    return true;
}

bool GameplayScene::launch(rm::Application& app, int campaign, int level, std::string& error) {
    if (!g_registered || !app.engine().scenes().hasScene(kName)) {
        error = "the gameplay scene is not registered";
        return false;
    }
    PrefsManager::initFirstRun();
    if (!choose(*g_registered, campaign, level)) {
        const char* name = campaign == 1 ? "gangster" : campaign == 0 ? "sheriff" : nullptr;
        error = name ? "the " + std::string(name) + " campaign has no level " + std::to_string(level + 1)
                     : "no campaign " + std::to_string(campaign);
        return false;
    }
    app.engine().scenes().loadSceneNow(kName);
    return true;
}

bool registerGameplayScene(rm::Application& app) {
    std::string error;
    if (GameplayScene::registerIn(app, error)) return true;
    rm::Log::error("the gameplay scene cannot be built: " + error);
    return false;
}
