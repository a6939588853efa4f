/*
 * Registers the script commands "mission" and "player", which drive the game by text. Loading a
 * mission parses the campaign and the guns, keeps them in a MissionData shared with the scene's
 * build function, records the chosen campaign and level, and then loads the scene, whose builder
 * reads that data. The remaining commands act on whatever HUD or player the live scene holds. A
 * command answers with an empty string on success and with a usage or error text otherwise.
 */
#include "game/missions/MissionCommands.h"

#include "game/missions/CampaignChoice.h"
#include "game/missions/LevelLoader.h"
#include "game/missions/MissionBuilder.h"
#include "game/missions/MissionHooks.h"
#include "game/missions/MissionServices.h"
#include "game/missions/UIController.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"
#include "platform/shooter/DataReader.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/GunCatalog.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kMissionSceneIndex = 60;
const char* kMissionScene = "Mission";

// Shared by pointer between the command and the scene's build function. The scene is registered
// once, so a later load only swaps the contents here, and the builder registered the first time
// finds the new campaign and guns.
struct MissionData {
    std::optional<CampaignData> campaign;
    std::optional<rm::GunCatalog> guns;
};

rm::FpsPlayer* playerOf(rm::Engine& e) { return e.findObjectOfType<rm::FpsPlayer>(); }

// Whatever can fail on the arguments or the files is checked before any state changes, so a bad
// level index or an unreadable file leaves the earlier data, campaign choice and stored level as
// they were.
std::string load(rm::Application& app, std::shared_ptr<MissionData> data, const rm::ScriptCommands::Args& a) {
    if (a.size() < 3 || a.size() > 4) return "usage: mission load sheriff|gangster LEVEL [FILE]";
    int campaign = a[1] == "sheriff" ? 0 : a[1] == "gangster" ? 1 : -1;
    if (campaign < 0) return "mission load: the campaign is sheriff or gangster";
    int level = 0;
    if (!rm::parseInt(a[2], level) || level < 0) return "mission load: LEVEL is a level index from 0";
    std::string err;
    auto c = LevelLoader::load(a.size() == 4 ? a[3] : LevelLoader::pathFor(a[1]), err);
    if (!c) return err;
    // The number of levels is known only after parsing. With 10 levels, index 9 is the last one
    // accepted.
    if (level >= int(c->levels.size())) return "mission load: the campaign has " + std::to_string(c->levels.size()) + " levels";
    auto g = rm::GunCatalog::load(rm::GunCatalog::defaultPath(), err);
    if (!g) return err;
    data->campaign = std::move(c);
    data->guns = std::move(g);
    // Must be set before the scene loads, because the build function chooses between the sheriff
    // and gangster pointers by sORg at the moment it runs.
    CampaignChoice::sORg = campaign;
    if (campaign == 0) PrefsManager::setCurrentSherifLevel(level);
    else PrefsManager::setCurrentGangsterLevel(level);
    rm::SceneManager& scenes = app.engine().scenes();
    if (!scenes.hasScene(kMissionScene))
        scenes.registerScene(kMissionSceneIndex, kMissionScene, [data](rm::SceneBuild& b) {
            // The pointer of the other campaign stays null. playedCampaign and playedLevel keep
            // their -1, so the actors and waves of every level in the file are built.
            MissionBuilder::Setup s;
            (CampaignChoice::sORg == 1 ? s.gangster : s.sheriff) = &*data->campaign;
            s.guns = &*data->guns;
            s.groundPlane = true;
            MissionScene ms = MissionBuilder::build(b.scene(), s);
            MissionHooks::install(b.engine(), ms.hud);
            // Neither a main menu nor on-screen controls in this scene.
            MissionServices& services = MissionServices::of(b.engine());
            // Functions that do nothing still count as installed, so these calls pass quietly
            // instead of being reported as missing rules.
            services.refreshMenuCash.install([](int) {});
            services.loadControlLayout.install([](const std::string&) {});
        });
    if (!scenes.loadSceneNow(kMissionScene)) return "mission load: the scene could not be loaded";
    return {};
}

// Calls the button's handler directly, without asking whether its dialog is open, so the script
// has to press the buttons in a sensible order.
std::string hud(rm::Application& app, const rm::ScriptCommands::Args& a) {
    if (a.size() != 2) return "usage: mission hud BUTTON";
    UIController* ui = UIController::instence;
    if (!ui) return "mission hud: no HUD in the scene";
    const std::string& b = a[1];
    if (b == "start") ui->OnCLickLevelStart();
    else if (b == "pause") ui->OnCLickPause();
    else if (b == "unpause") ui->OnCLickUnPause();
    else if (b == "revive") ui->Revive();
    else if (b == "watchvideo") ui->OnCLickWatchVideo();
    else if (b == "replay") ui->OnCLickReplay();
    else if (b == "next") ui->OnCLickNext();
    else if (b == "home") ui->OnCLickHome(true);
    else return "mission hud: no button " + b;
    (void)app;
    return {};
}

std::string player(rm::Application& app, const rm::ScriptCommands::Args& a) {
    rm::Engine& e = app.engine();
    rm::FpsPlayer* p = playerOf(e);
    if (!p) return "player: no player in the scene";
    if (a.empty()) return "usage: player place|aim|fire|damage|weapon ...";
    const std::string& what = a[0];
    if (what == "place") {
        float x, y, z, yaw = 0.0f;
        if (a.size() < 4 || a.size() > 5 || !rm::parseFloat(a[1], x) || !rm::parseFloat(a[2], y) ||
            !rm::parseFloat(a[3], z) || (a.size() == 5 && !rm::parseFloat(a[4], yaw)))
            return "usage: player place X Y Z [YAW]";
        constexpr float kLimit = rm::DataReader::kWorldLimit;
        if (std::fabs(x) > kLimit || std::fabs(y) > kLimit || std::fabs(z) > kLimit || std::fabs(yaw) > 360.0f)
            return fmt::format("player place: the place must be within {} m of the origin, the yaw within 360", kLimit);
        p->transform().setPosition({x, y, z});
        // Without a yaw argument the view turns to 0 instead of keeping its heading. The pitch is
        // levelled either way.
        if (auto* look = p->gameObject().getComponent<rm::FpsLook>()) look->setAngles(yaw, 0.0f);
        return {};
    }
    if (what == "aim") {
        if (a.size() != 2) return "usage: player aim PATH";
        rm::GameObject* target = e.find(a[1]);
        if (!target) return "player aim: no object " + a[1];
        rm::Vec3 to = target->transform().position() - p->eyePosition();
        // At almost no distance the offset gives no usable direction.
        if (glm::length(to) < 1e-4f) return "player aim: the target is at the eye";
        // Yaw runs from +Z towards +X: an offset of (1, 0, 1) gives 45 degrees.
        float yaw = glm::degrees(std::atan2(to.x, to.z));
        // Looking up is a negative pitch: an offset of (0, 1, 1) gives atan2(1, 1), which is 45
        // degrees, negated to -45.
        float pitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
        auto* look = p->gameObject().getComponent<rm::FpsLook>();
        if (!look) return "player aim: the player has no look component";
        look->setAngles(yaw, pitch);
        return {};
    }
    if (what == "fire") {
        auto* set = p->gameObject().getComponent<rm::WeaponSet>();
        rm::FpsWeapon* w = set ? set->currentWeapon() : nullptr;
        if (!w) return "player fire: no weapon in hand";
        // The shot leaves from the view object along its forward axis, so a preceding aim decides
        // where it goes; with no view object the player's own transform is used.
        rm::GameObject* v = p->viewObject();
        rm::Transform& t = v ? v->transform() : p->transform();
        if (a.size() > 2 || (a.size() == 2 && a[1] != "aimed")) return "usage: player fire [aimed]";
        bool aimed = a.size() == 2;
        // A refused shot is reported, so the script can tell it from a shot that missed.
        if (!w->tryFire(t.position(), t.forward(), aimed, p->gameObject().getComponent<rm::WeaponHitHandler>()))
            return "player fire: the weapon is not ready";
        return {};
    }
    if (what == "damage") {
        float amount;
        if (a.size() != 2 || !rm::parseFloat(a[1], amount)) return "usage: player damage AMOUNT";
        if (amount < 0.0f || amount > 1e6f) return "player damage: AMOUNT must be from 0 to 1000000";
        p->applyDamage(amount);
        return {};
    }
    if (what == "weapon") {
        int slot;
        auto* set = p->gameObject().getComponent<rm::WeaponSet>();
        if (a.size() != 2 || !rm::parseInt(a[1], slot)) return "usage: player weapon SLOT";
        if (!set || !set->switchWeapon(slot)) return "player weapon: cannot switch to slot " + a[1];
        return {};
    }
    return "player: no command " + what;
}

}  // namespace

void registerMissionCommands(rm::Application& app) {
    // The lambda's copy of the pointer keeps the data alive between loads. app is held by
    // reference and has to outlive the commands.
    auto data = std::make_shared<MissionData>();
    app.commands().add("mission", "mission load sheriff|gangster LEVEL [FILE] | mission hud BUTTON",
                       [&app, data](rm::ScriptContext&, const rm::ScriptCommands::Args& a) -> std::string {
                           if (!a.empty() && a[0] == "load") return load(app, data, a);
                           if (!a.empty() && a[0] == "hud") return hud(app, a);
                           return "usage: mission load ... | mission hud BUTTON";
                       });
    app.commands().add("player", "player place|aim|fire|damage|weapon ...",
                       [&app](rm::ScriptContext&, const rm::ScriptCommands::Args& a) { return player(app, a); });
}
