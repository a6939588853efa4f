// Every shipped screen through the real scene builders: each is opened the
// way a player reaches it, every button (and switch) found on it is tapped
// in a fresh run, and a table says what each must do. A button the table
// has no row for fails the walk: nothing on screen may do nothing.

#include "ShippedContent.h"
#include "ShippedWorld.h"
#include "game/frontend/DesktopSettings.h"
#include "game/frontend/MoreGame.h"
#include "game/missions/LevelsController.h"
#include "game/missions/PressGuard.h"
#include "game/missions/UIController.h"
#include "game/player/TouchControlsVisibility.h"
#include "game/player/UICustomization.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/shooter/FpsPlayer.h"

#include "platform/engine/render/FontAtlas.h"
#include "platform/engine/render/UiPainter.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiNavigator.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace {

using Check = std::function<std::string(ShippedWorld&)>;

// One starting state of the walk. The name is the left half of every "screen > path" key, so the
// patterns in table() and the rows of the Back test must spell it exactly; open drives a fresh
// world from its start to that screen.
struct Screen {
    const char* name;
    std::function<void(ShippedWorld&)> open;
};

// An empty string means the check passed; any other string is the fault, worded for the test log.
// The message is built even when the check passes, so it must be possible to form it in either
// case.
std::string expect(bool ok, const std::string& what) { return ok ? "" : what; }

// --- What each button must do -----------------------------------------

Check shows(std::string path) {
    // The path is captured by value because the check is stored in a static table and runs long
    // after this call has returned.
    return [path](ShippedWorld& w) { return expect(w.shown(path), path + " is not shown"); };
}
Check hides(std::string path) {
    return [path](ShippedWorld& w) { return expect(!w.shown(path), path + " is still shown"); };
}
Check both(Check a, Check b) {
    // The second check runs only when the first passes, so the log shows the earliest fault. The
    // order also matters when a check waits: both(requests("Gameplay"), storesInt(...)) reads the
    // stored value after the level has loaded again, while both(storesInt(...),
    // loadsScene("Main")) reads it before the wait.
    return [a, b](ShippedWorld& w) {
        std::string e = a(w);
        return e.empty() ? b(w) : e;
    };
}
Check opensLink() {
    // The walk empties the list just before the tap, so a link opened on the way to the screen
    // does not count here.
    return [](ShippedWorld& w) { return expect(!w.links.empty(), "no link was opened"); };
}
Check loadsScene(std::string name) {
    return [name](ShippedWorld& w) { return expect(w.waitForScene(name), "scene is " + w.sceneName() + ", not " + name); };
}
// The HUD leaves for `scene`; a level played again starts at its start dialog.
Check requests(std::string scene) {
    return [scene](ShippedWorld& w) {
        // Returning here keeps the start dialog test below from running against the scene that was
        // being left.
        if (!w.waitForScene(scene)) return scene + " did not load";
        w.t.stepSeconds(0.1f);
        // Only Gameplay has a start dialog to look for; for Main it is enough that the scene
        // loaded.
        return expect(scene != "Gameplay" || w.shown("HUD/StartDialog"), "the level did not start again");
    };
}
Check storesInt(std::string key, int value) {
    return [key, value](ShippedWorld& w) {
        // The fallback of -1 tells a key that was never written from one that holds 0. Without it,
        // rows such as Reject, which must store isConsentYes as 0, would pass with nothing stored.
        return expect(w.t.prefs().getInt(key, -1) == value, key + " is " + std::to_string(w.t.prefs().getInt(key, -1)));
    };
}
Check playing() {
    return [](ShippedWorld& w) { return expect(w.t->time().timeScale() == 1.0f, "the game is still frozen"); };
}
Check editing() {
    return [](ShippedWorld&) {
        // The editor is found through its static Instance, which may be null, so a scene without
        // one gives the fault text and not a crash.
        UICustomization* c = UICustomization::Instance;
        return expect(c && c->editing(), "the layout editor is not open");
    };
}

// Rows are patterns over "screen > path"; the first that matches holds.
const std::vector<std::pair<std::string, Check>>& table() {
    // Order matters: a narrow pattern must stand before a wider one that also fits.
    // "Bindings/Reset" comes before "Bindings/([A-Za-z0-9]+)", which would match Reset too and
    // wait for a key prompt. Patterns must match the whole key, and each is wrapped in one more
    // group before use, so a row's own first group is lastMatch[2], not [1].
    static const std::vector<std::pair<std::string, Check>> rows = {
        // Main menu.
        {"menu > MainCanvas/MainMenu/Sheriff", shows("MainCanvas/SherifLevels")},
        {"menu > MainCanvas/MainMenu/Gangster", shows("MainCanvas/GangsterLevels")},
        {"menu > MainCanvas/MainMenu/FreeCash", shows("MainCanvas/FreeCash")},
        {"menu > MainCanvas/MainMenu/Settings", both(shows("MainCanvas/Settings"), hides("MainCanvas/MainMenu"))},
        {"menu > MainCanvas/MainMenu/RateUs", shows("RatePrompt/RateDialog")},
        {"menu > MainCanvas/MainMenu/MoreGames", shows("MainCanvas/MoreGames")},
        {"menu > MainCanvas/MainMenu/Privacy", shows("MainCanvas/PrivacyPolicy")},
        {"menu > MainCanvas/MainMenu/Exit", shows("MainCanvas/QuitDialog")},
        {"menu > MainCanvas/MainMenu/Range", loadsScene("Range")},
        // Level lists.
        {"(sheriff|gangster) levels > MainCanvas/(SherifLevels|GangsterLevels)/Back", shows("MainCanvas/MainMenu")},
        {"sheriff levels > MainCanvas/SherifLevels/Levels/0", both(shows("MainCanvas/GunSelection"), storesInt("CurrentLevel", 0))},
        {"gangster levels > MainCanvas/GangsterLevels/Levels/0", both(shows("MainCanvas/GunSelection"), storesInt("CurrentLevel", 50))},
        // Gun shop.
        // The secondary page first: the rows after it match any shop screen.
        {"shop secondary > MainCanvas/GunSelection/SecondaryGuns/Buttons/([0-9])",
         [](ShippedWorld& w) {
             // For the key "shop secondary > MainCanvas/GunSelection/SecondaryGuns/Buttons/3"
             // group 2 is "3", so the gun page that must show is Guns/3.
             const std::string id = w.lastMatch[2];
             return expect(w.shown("MainCanvas/GunSelection/SecondaryGuns/Guns/" + id), "gun " + id + " is not shown");
         }},
        {"shop secondary > MainCanvas/GunSelection/SecondaryGuns/Guns/0/Play", loadsScene("Gameplay")},
        {"shop secondary > MainCanvas/GunSelection/(P|Switch)", shows("MainCanvas/GunSelection/PrimaryGuns")},
        {"shop secondary > MainCanvas/GunSelection/Back", shows("MainCanvas/MainMenu")},
        {"shop[^>]* > MainCanvas/GunSelection/PrimaryGuns/Buttons/([0-9])",
         [](ShippedWorld& w) {
             // "shop[^>]*" takes in "shop", "shop, poor" and "shop secondary", as the class stops
             // short of the ">" separator. Keys of the secondary page get here only if none of its
             // own rows above matched.
             const std::string id = w.lastMatch[2];
             return expect(w.shown("MainCanvas/GunSelection/PrimaryGuns/Guns/" + id), "gun " + id + " is not shown");
         }},
        {"shop[^>]* > MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play", loadsScene("Gameplay")},
        {"shop[^>]* > MainCanvas/GunSelection/(S|Switch)", shows("MainCanvas/GunSelection/SecondaryGuns")},
        {"shop[^>]* > MainCanvas/GunSelection/Back", shows("MainCanvas/MainMenu")},
        {"shop, poor > MainCanvas/GunSelection/PrimaryGuns/Guns/1/Buy", shows("MainCanvas/GunSelection/NotEnoughCash")},
        {"not enough cash > MainCanvas/GunSelection/NotEnoughCash/Ok", hides("MainCanvas/GunSelection/NotEnoughCash")},
        {"buy > MainCanvas/GunSelection/BuyPrimary/Yes",
         both(hides("MainCanvas/GunSelection/BuyPrimary"), storesInt("PlayerTotalCash", 10000 - 1500))},
        {"buy > MainCanvas/GunSelection/BuyPrimary/No",
         both(hides("MainCanvas/GunSelection/BuyPrimary"), storesInt("PlayerTotalCash", 10000))},
        // Settings.
        {"settings > MainCanvas/Settings/Quality/([0-3])",
         [](ShippedWorld& w) {
             // The pattern lets through just one digit from 0 to 3, so stoi cannot throw here.
             const int q = std::stoi(w.lastMatch[2]);
             return expect(w.t.prefs().getInt("Quailty", -1) == q, "quality " + std::to_string(q) + " not stored");
         }},
        {"settings > MainCanvas/Settings/Sound",
         [](ShippedWorld&) { return expect(DesktopSettings::current().muted, "the switch did not mute"); }},
        {"settings > MainCanvas/Settings/InvertLook",
         [](ShippedWorld&) { return expect(DesktopSettings::current().invertLook, "invert look not set"); }},
        {"settings > MainCanvas/Settings/Vsync",
         [](ShippedWorld&) { return expect(!DesktopSettings::current().vsync, "vsync not switched off"); }},
        {"settings > MainCanvas/Settings/Fullscreen",
         [](ShippedWorld&) { return expect(DesktopSettings::current().fullscreen, "fullscreen not set"); }},
        {"settings > MainCanvas/Settings/OnScreenControls",
         [](ShippedWorld&) { return expect(TouchControlsVisibility::forcedOn(), "the controls do not read the switch"); }},
        {"settings > MainCanvas/Settings/Bindings/Reset", shows("MainCanvas/Settings")},
        {"settings > MainCanvas/Settings/Bindings/([A-Za-z0-9]+)",
         [](ShippedWorld& w) {
             // The label is looked up after the tap, so its text is the one now showing. A row
             // without a label gives an empty text, which fails the search below and is reported.
             // The explicit str() is needed because a regex sub-match cannot be joined to a string
             // with +.
             GameObject* row = w.at("MainCanvas/Settings/Bindings/" + w.lastMatch[2].str() + "/Label");
             const std::string text = row ? row->getComponent<rm::Text>()->text : "";
             return expect(text.find("press a key") != std::string::npos, "the row does not wait for a key: " + text);
         }},
        {"settings > MainCanvas/Settings/AdConsent", storesInt("isConsentYes", 0)},
        {"settings > MainCanvas/Settings/ControlsLayout", both(editing(), hides("MainCanvas/Settings"))},
        {"settings > MainCanvas/Settings/Back", shows("MainCanvas/MainMenu")},
        // The first start's question.
        {"splash > Splash/Consent/Accept", both(storesInt("isConsentYes", 1), loadsScene("Main"))},
        {"splash > Splash/Consent/Reject", both(storesInt("isConsentYes", 0), loadsScene("Main"))},
        // The menu's dialogs.
        {"free cash > MainCanvas/FreeCash/(Yes|No)", hides("MainCanvas/FreeCash")},
        {"quit > MainCanvas/QuitDialog/Yes", [](ShippedWorld& w) { return expect(w.quitAsked, "no quit asked for"); }},
        {"quit > MainCanvas/QuitDialog/No", hides("MainCanvas/QuitDialog")},
        {"quit > MainCanvas/QuitDialog/Tiles/Tile[0-9]", opensLink()},
        {"more games > MainCanvas/MoreGames/Yes", opensLink()},
        {"more games > MainCanvas/MoreGames/No", hides("MainCanvas/MoreGames")},
        {"privacy > MainCanvas/PrivacyPolicy/Yes", opensLink()},
        {"privacy > MainCanvas/PrivacyPolicy/No", hides("MainCanvas/PrivacyPolicy")},
        {"rate > RatePrompt/RateDialog/Star5", both(opensLink(), hides("RatePrompt/RateDialog"))},
        {"rate > RatePrompt/RateDialog/Star[1-4]", both(storesInt("isRated", 1), hides("RatePrompt/RateDialog"))},
        {"rate > RatePrompt/RateDialog/Rate", both(opensLink(), hides("RatePrompt/RateDialog"))},
        {"rate > RatePrompt/RateDialog/No", hides("RatePrompt/RateDialog")},
        {"update > UpdatePrompt/UpdateDialog/Update", opensLink()},
        {"update > UpdatePrompt/UpdateDialog/Cancel", hides("UpdatePrompt/UpdateDialog")},
        {"loading > MainCanvas/Loading/LoadingLinks/Visit", both(opensLink(), hides("MainCanvas/Loading/LoadingLinks"))},
        {"loading > MainCanvas/Loading/LoadingLinks/Play", hides("MainCanvas/Loading/LoadingLinks")},
        // The HUD.
        {"hud start > HUD/StartDialog/Start", both(hides("HUD/StartDialog"), playing())},
        {"hud playing > HUD/PauseButton", shows("HUD/PauseDialog")},
        {"hud pause > HUD/PauseDialog/Resume", both(hides("HUD/PauseDialog"), playing())},
        {"hud pause > HUD/PauseDialog/Restart", requests("Gameplay")},
        {"hud pause > HUD/PauseDialog/Settings", both(shows("HUD/SettingsDialog"), hides("HUD/PauseDialog"))},
        {"hud pause > HUD/PauseDialog/ControlsLayout", both(editing(), hides("HUD/PauseDialog"))},
        {"hud pause > HUD/PauseDialog/Home", requests("Main")},
        {"hud settings > HUD/SettingsDialog/Back", both(hides("HUD/SettingsDialog"), shows("HUD/PauseDialog"))},
        {"hud settings > HUD/SettingsDialog/InvertLook",
         [](ShippedWorld&) { return expect(DesktopSettings::current().invertLook, "invert look not set"); }},
        {"hud settings > HUD/SettingsDialog/OnScreenControls",
         [](ShippedWorld&) { return expect(TouchControlsVisibility::forcedOn(), "touch controls not on"); }},
        {"hud editor > HUD/.*/(Save|Exit)", [](ShippedWorld& w) {
             // Save and Exit share this row: either must leave the editor object in place but no
             // longer editing, with the pause dialog back on screen.
             UICustomization* c = UICustomization::Instance;
             return expect(c && !c->editing() && w.shown("HUD/PauseDialog"), "the editor did not close back to the pause");
         }},
        {"hud editor > HUD/.*/Reset", editing()},
        {"hud game over > HUD/GameOverDialog/Revive", shows("PopupService/fail")},
        {"hud game over > HUD/GameOverDialog/Replay", requests("Gameplay")},
        {"hud game over > HUD/GameOverDialog/Home", requests("Main")},
        {"hud result > HUD/LevelCompleteDialog/NextLevel",
         both(requests("Gameplay"), storesInt("CurrentSherifLevel", 1))},
        {"hud result > HUD/LevelCompleteDialog/Replay",
         both(requests("Gameplay"), both(storesInt("CurrentSherifLevel", 0), storesInt("CurrentLevel", 0)))},
        {"hud result > HUD/LevelCompleteDialog/WatchVideo", shows("PopupService/fail")},
        {"hud result > HUD/LevelCompleteDialog/Home", requests("Main")},
    };
    return rows;
}

// --- How each screen is reached ---------------------------------------

// A first start asks about adverts before the menu comes.
void menu(ShippedWorld& w) {
    // Every menu and shop screen is reached through here, so each starts with consent accepted.
    // That is why one tap on AdConsent in the settings must store 0. The 1.2 seconds give the
    // scene change after the tap time to finish before the next tap looks for menu objects.
    w.startAtSplash();
    w.tap("Splash/Consent/Accept");
    w.t.stepSeconds(1.2f);
}

void shop(ShippedWorld& w) {
    // Each step needs the screen the one before it opened, so the taps cannot be reordered. Level
    // 0 of the sheriff list leads to the gun shop on its primary page.
    menu(w);
    w.tap("MainCanvas/MainMenu/Sheriff");
    w.tap("MainCanvas/SherifLevels/Levels/0");
}

// Straight into the level, as `--campaign` starts a run: no splash before it.
void level(ShippedWorld& w) {
    w.startLevel(0, 0);
    w.t.stepSeconds(0.2f);
}

// Steps just past the guard's time, with a tenth of a second to spare. The game over and result
// screens use it because their dialogs come up by themselves, and the tap that follows should land
// after the guard has run out.
void settle(ShippedWorld& w) { w.t.stepSeconds(PressGuard::kSeconds + 0.1f); }

const std::vector<Screen>& screens() {
    // A new screen needs a row in table() for each button it shows, and at least one button that
    // can be pressed, or the walk fails. Names must be unique, since the walk counts them in a set
    // and compares that count with the length of this list.
    static const std::vector<Screen> list = {
        {"splash", [](ShippedWorld& w) { w.startAtSplash(); }},
        {"menu", menu},
        {"sheriff levels", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/Sheriff"); }},
        {"gangster levels", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/Gangster"); }},
        {"shop", shop},
        {"shop secondary", [](ShippedWorld& w) { shop(w); w.tap("MainCanvas/GunSelection/S"); }},
        {"shop, poor", [](ShippedWorld& w) { shop(w); w.tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/1"); }},
        {"not enough cash",
         [](ShippedWorld& w) {
             // This relies on a fresh run holding less cash than gun 1 costs, which the "buy" rows
             // put at 1500. Buttons/1 must be tapped first, because the gun's Buy button is on the
             // page it opens.
             shop(w);
             w.tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/1");
             w.tap("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Buy");
         }},
        {"buy",
         [](ShippedWorld& w) {
             shop(w);
             // The argument is the difference to 10000, so the call adds to the total: from 200 it
             // would be given 9800. The "buy" rows count on exactly 10000, which Yes turns into
             // 8500 and No leaves alone. It has to run before Buy is tapped, or the shop would
             // answer with the not enough cash dialog.
             PrefsManager::setTotalCash(10000 - PrefsManager::getTotalCash());
             w.tap("MainCanvas/GunSelection/PrimaryGuns/Buttons/1");
             w.tap("MainCanvas/GunSelection/PrimaryGuns/Guns/1/Buy");
         }},
        {"settings", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/Settings"); }},
        {"free cash", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/FreeCash"); }},
        {"quit", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/Exit"); }},
        {"more games", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/MoreGames"); }},
        {"privacy", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/Privacy"); }},
        {"rate", [](ShippedWorld& w) { menu(w); w.tap("MainCanvas/MainMenu/RateUs"); }},
        {"update",
         [](ShippedWorld& w) {
             // The version is stored before the menu is opened, so that it is already there when
             // the menu decides whether to show the update prompt.
             w.t.prefs().setString(MoreGame::Version, "9.9.9");
             menu(w);
         }},
        {"loading",
         [](ShippedWorld& w) {
             shop(w);
             // No more time is stepped after this tap, as the loading screen is a passing state
             // and its buttons have to be caught before the level takes over.
             w.tap("MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play");
         }},
        {"hud start", level},
        {"hud playing", [](ShippedWorld& w) { level(w); w.tap("HUD/StartDialog/Start"); }},
        {"hud pause",
         [](ShippedWorld& w) {
             level(w);
             w.tap("HUD/StartDialog/Start");
             w.tap("HUD/PauseButton");
         }},
        {"hud settings",
         [](ShippedWorld& w) {
             level(w);
             w.tap("HUD/StartDialog/Start");
             w.tap("HUD/PauseButton");
             w.tap("HUD/PauseDialog/Settings");
         }},
        {"hud editor",
         [](ShippedWorld& w) {
             level(w);
             w.tap("HUD/StartDialog/Start");
             w.tap("HUD/PauseButton");
             w.tap("HUD/PauseDialog/ControlsLayout");
         }},
        {"hud game over",
         [](ShippedWorld& w) {
             level(w);
             w.tap("HUD/StartDialog/Start");
             // Damage is dealt straight to the player, so no enemy has to be found or waited for.
             // The second that follows leaves time for the game over dialog to come up.
             w.player()->applyDamage(1000.0f);
             w.t.stepSeconds(1.0f);
             settle(w);
         }},
        {"hud result",
         [](ShippedWorld& w) {
             level(w);
             w.tap("HUD/StartDialog/Start");
             // The level is ended by a direct call and not by playing it through. The static
             // pointer is used unchecked, so the level must have been loaded first, as level(w)
             // does.
             LevelsController::instence->LevelComplete();
             w.t.stepSeconds(2.0f);
             settle(w);
         }},
    };
    return list;
}

// Everything a pointer can press on a screen: buttons and switches that
// are shown, take input and are not covered.
std::vector<std::string> pressable(ShippedWorld& w) {
    // Paths are copied out as strings, so they stay usable after this world is gone and can be
    // tapped in another one. The set gives them a fixed order from run to run and folds objects
    // with the same path into one entry.
    std::set<std::string> found;
    // All loaded scenes are searched, not just the current one, so a dialog or prompt that lives
    // in a scene of its own is found too.
    for (rm::Scene* s : w.t->loadedScenes())
        for (const auto& o : s->objects()) {
            if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
            // A button may be active and enabled yet sit in a canvas group that blocks input; both
            // flags must allow it before it counts.
            if (!rm::CanvasGroup::allowsInteraction(*o) || !rm::CanvasGroup::allowsRaycasts(*o)) continue;
            auto* b = o->getComponent<rm::Button>();
            auto* tg = o->getComponent<rm::Toggle>();
            // An object counts if either its button or its switch takes input. The test for being
            // covered comes last, so it is made only for objects that passed all the others.
            if (((b && b->isInteractable()) || (tg && tg->interactable)) && w.reachable(o.get())) found.insert(o->path());
        }
    return {found.begin(), found.end()};
}

// Each screen is opened once to list its buttons, then again for every button, so no tap sees what
// an earlier one changed.
TEST(ShippedScreens, EveryButtonOnEveryScreenDoesWhatItsRowSays) {
    int pressed = 0;
    std::set<std::string> screensWithButtons;
    for (const Screen& screen : screens()) {
        std::vector<std::string> buttons;
        {
            // The inner scope ends this world before the next is made. The controllers are reached
            // through static instances, so two worlds alive at once would get in each other's way.
            ShippedWorld w;
            screen.open(w);
            buttons = pressable(w);
        }
        for (const std::string& path : buttons) {
            // The match results kept in w.lastMatch point into this string, so it must stay alive
            // and unchanged until the check has run.
            const std::string key = std::string(screen.name) + " > " + path;
            SCOPED_TRACE(key);
            ShippedWorld w;
            screen.open(w);
            const Check* check = nullptr;
            for (const auto& [pattern, c] : table()) {
                // The added brackets make group 1 the whole key and move the row's own groups up
                // by one. A failed match also overwrites lastMatch, so the loop must stop at the
                // first hit for the check to read the right groups.
                if (std::regex_match(key, w.lastMatch, std::regex("(" + pattern + ")"))) {
                    check = &c;
                    break;
                }
            }
            // A missing row fails the test but not the walk, so one run lists every button that
            // lacks one.
            if (!check) {
                ADD_FAILURE() << "no row says what " << key << " does";
                continue;
            }
            w.links.clear();
            if (!w.tap(path)) {
                ADD_FAILURE() << path << " cannot be pressed where it is shown";
                continue;
            }
            // The check runs straight after the tap and may step the world itself while it waits
            // for a scene. Comparing with an empty string puts the fault text in the log.
            EXPECT_EQ((*check)(w), "");
            ++pressed;
            // A screen is counted once a tap on it has landed, even if the check then failed, so a
            // wrong result is not reported a second time as a missing screen.
            screensWithButtons.insert(screen.name);
        }
    }
    // The walk reached every screen that has buttons.
    EXPECT_EQ(screensWithButtons.size(), screens().size()) << "even the splash asks its question on a first start";
    // One button on each of the 24 screens would satisfy the line above with only 24 presses. This
    // asks for at least 81, so a search that suddenly finds far fewer buttons is noticed.
    EXPECT_GT(pressed, 80);
}

// --- Layout ----------------------------------------------------------

bool within(const GameObject* o, const GameObject* root) {
    // The walk starts at the object itself, so an object lies within itself. A null object gives
    // false.
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

float overlap(const rm::UiRect& a, const rm::UiRect& b) {
    const float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
    // Both sides must be tested before multiplying: rectangles apart in both directions give two
    // negative lengths, and -10 times -5 would look like an overlap of 50. Rectangles that only
    // touch give 0.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// The painter's own wrapping: the widest line and the block's height.
rm::Vec2 textExtent(const rm::UiDrawItem& item) {
    // Atlases are kept for the whole program, since the layout test measures the same few fonts on
    // every screen at every size. A font that could not be baked stays null in the map and is
    // tried again next time.
    static std::map<std::string, std::unique_ptr<rm::FontAtlas>> fonts;
    auto& atlas = fonts[std::string(item.font)];
    if (!atlas) atlas = rm::FontAtlas::bake(rm::UiPainter::fontPath(item.font), 64.0f);
    if (!atlas) return {0.0f, 0.0f};
    // The atlas is measured at its own pixel height and scaled to the size drawn: text at 32
    // pixels from an atlas 64 high uses half of each measure.
    const float k = item.fontSizePixels / atlas->pixelHeight();
    float widest = 0.0f;
    int lines = 0;
    std::string_view text = item.string;
    size_t start = 0;
    // The comparison is <= so that a line break at the very end still counts an empty last line:
    // "A\n" has size 2, start becomes 2, and the second pass closes line two.
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        size_t i = 0;
        auto close = [&] {
            widest = std::max(widest, atlas->measure(line) * k);
            ++lines;
        };
        while (i < para.size()) {
            const size_t sp = para.find(' ', i);
            const std::string word(para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i));
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A line is closed only when it already holds a word, so one word wider than the box
            // stays on a line of its own and shows up as too wide. In a box 100 wide, a line of 80
            // that would grow to 120 closes at 80 and the new word starts the next. The half pixel
            // absorbs rounding.
            if (!line.empty() && atlas->measure(candidate) * k > item.rect.width() + 0.5f) {
                close();
                line = word;
            } else {
                line = candidate;
            }
            if (sp == std::string_view::npos) break;
            i = sp + 1;
        }
        // The loop closes a line only when the next word does not fit, so the last line of each
        // paragraph, or an empty paragraph, is counted here.
        close();
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {widest, atlas->lineHeight() * k * float(lines)};
}

float luminance(const rm::Color& c) {
    // Colour channels are stored on a curve, so they are made linear before being weighed. The
    // weights add up to 1, which puts black at 0 and white at 1; the clamp keeps channels outside
    // 0 to 1 from leaving that range.
    auto lin = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float contrast(const rm::Color& a, const rm::Color& b) {
    const float la = luminance(a), lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. White
    // on black gives 1.05 / 0.05, or 21, and two equal colours give 1. Alpha plays no part, so the
    // caller must leave out see-through faces.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What the layout of one screen gets wrong, one line a fault.
std::vector<std::string> layoutFaults(ShippedWorld& w, rm::Vec2 screen) {
    std::vector<std::string> faults;
    // The items come in paint order, later ones on top, which is what lets an index stand for
    // depth below. The screen size passed in must be the one the world was built with, as all
    // rectangles are compared with it in pixels.
    const std::vector<rm::UiDrawItem> items = rm::UiDrawList::build(w.t.engine());
    // Only the front layer counts: what lies after the last screen-wide
    // panel or shade that catches the pointer is what the player sees and presses.
    size_t front = 0;
    // The loop does not stop at the first match, so front ends on the topmost full-screen image.
    // With none it stays 0 and the whole list counts.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == rm::UiDrawKind::Image && items[i].raycastTarget && items[i].rect.min.x <= 0.5f &&
            items[i].rect.min.y <= 0.5f && items[i].rect.max().x >= screen.x - 0.5f && items[i].rect.max().y >= screen.y - 0.5f)
            front = i;
    std::vector<GameObject*> buttons;
    for (const std::string& path : pressable(w)) buttons.push_back(w.at(path));
    auto rectOf = [](GameObject* o) { return rm::RectTransform::of(*o)->screenRect(); };
    for (GameObject* b : buttons) {
        const rm::UiRect r = rectOf(b);
        // Half a pixel of slack lets a button sit flush with the screen edge in spite of rounding.
        if (r.min.x < -0.5f || r.min.y < -0.5f || r.max().x > screen.x + 0.5f || r.max().y > screen.y + 0.5f)
            faults.push_back(b->path() + " reaches off the screen");
        // Comparing addresses takes each pair once, so an overlap is reported once and no button
        // is compared with itself. Buttons nested in each other are meant to overlap and are
        // passed over, and up to one square pixel is allowed for shared edges.
        for (GameObject* other : buttons)
            if (other < b && !within(other, b) && !within(b, other) && overlap(r, rectOf(other)) > 1.0f)
                faults.push_back(b->path() + " overlaps " + other->path());
    }
    // A button's dark edge is painted only with its button in front of it:
    // alone it is an empty frame that looks pressable.
    for (const rm::UiDrawItem& e : items) {
        const std::string& name = e.object->name();
        // The length test must come before compare, which needs at least four characters to start
        // from. It also drops an object called just "Edge", which would leave no button name.
        if (e.kind != rm::UiDrawKind::Image || !e.object->parent() || name.size() <= 4 ||
            name.compare(name.size() - 4, 4, "Edge") != 0)
            continue;
        // The button is looked for beside its edge under the same parent: "PlayEdge" belongs to
        // "Play". If there is none, or it is not a button, the image is ordinary decoration.
        const GameObject* button = e.object->parent()->findChild(name.substr(0, name.size() - 4));
        if (button && button->getComponent<rm::Button>() && !button->activeInHierarchy())
            faults.push_back(e.object->path() + " is drawn without its button");
    }
    for (size_t i = front; i < items.size(); ++i) {
        const rm::UiDrawItem& t = items[i];
        // Text that is almost fully transparent cannot be read, so its fit and contrast do not
        // matter.
        if (t.kind != rm::UiDrawKind::Text || t.string.empty() || t.color.a < 0.05f) continue;
        const rm::Vec2 extent = textExtent(t);
        // One pixel across and two down are allowed, because measured text and laid out boxes do
        // not round alike.
        if (extent.x > t.rect.width() + 1.0f || extent.y > t.rect.height() + 2.0f)
            faults.push_back(fmt::format("{} \"{}\" needs {:.0f}x{:.0f} in {:.0f}x{:.0f}", t.object->path(), t.string, extent.x,
                                         extent.y, t.rect.width(), t.rect.height()));
        for (GameObject* b : buttons) {
            // The text's whole box is used here, not the measured words, so a button over an empty
            // part of a wide text box counts as well.
            if (!within(t.object, b) && overlap(t.rect, rectOf(b)) > 1.0f)
                faults.push_back(b->path() + " lies over the text " + t.object->path());
            // A button's own words stand out from its face (3:1, the mark for large text).
            const rm::Image* face = b->getComponent<rm::Image>();
            // A face at half opacity or less lets what lies behind it show through, so its own
            // colour would not give the real contrast.
            if (within(t.object, b) && face && face->color.a > 0.5f && contrast(t.color, face->color) < 3.0f)
                faults.push_back(fmt::format("{} reads {:.1f}:1 on its button", t.object->path(), contrast(t.color, face->color)));
        }
    }
    return faults;
}

TEST(ShippedScreens, EveryScreenFitsFrom4By3To21By9) {
    // 1280x720 is 16:9, 1024x768 and 800x600 are both 4:3 at two scales, and 2560x1080 is about
    // 21:9. Every screen is opened anew at each size.
    const rm::Vec2 sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {800, 600}};
    for (const rm::Vec2 size : sizes)
        for (const Screen& screen : screens()) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", screen.name, size.x, size.y));
            ShippedWorld w(int(size.x), int(size.y));
            screen.open(w);
            w.t.stepSeconds(0.5f);  // as the player sees it once the opening motion is over
            for (const std::string& fault : layoutFaults(w, size)) ADD_FAILURE() << fault;
        }
}

// B, Escape and a pad's Start go back the way each screen's own Back (or
// No, Close, Resume) does: the table names what must follow.
TEST(ShippedScreens, BackOnEveryScreenDoesWhatItsWayBackDoes) {
    // These rows are not checked against screens() for completeness, so a new screen with a way
    // back needs a row added here by hand.
    const std::vector<std::pair<const char*, Check>> rows = {
        {"menu", shows("MainCanvas/QuitDialog")},
        {"sheriff levels", both(shows("MainCanvas/MainMenu"), hides("MainCanvas/SherifLevels"))},
        {"gangster levels", both(shows("MainCanvas/MainMenu"), hides("MainCanvas/GangsterLevels"))},
        {"shop", both(shows("MainCanvas/MainMenu"), hides("MainCanvas/GunSelection"))},
        {"not enough cash", both(hides("MainCanvas/GunSelection/NotEnoughCash"), shows("MainCanvas/GunSelection"))},
        {"buy", both(hides("MainCanvas/GunSelection/BuyPrimary"), shows("MainCanvas/GunSelection"))},
        {"settings", both(shows("MainCanvas/MainMenu"), hides("MainCanvas/Settings"))},
        {"free cash", hides("MainCanvas/FreeCash")},
        {"quit", both(hides("MainCanvas/QuitDialog"), [](ShippedWorld& w) { return expect(!w.quitAsked, "it quit"); })},
        {"more games", hides("MainCanvas/MoreGames")},
        {"privacy", hides("MainCanvas/PrivacyPolicy")},
        {"rate", hides("RatePrompt/RateDialog")},
        {"hud pause", both(hides("HUD/PauseDialog"), playing())},
        {"hud settings", both(hides("HUD/SettingsDialog"), shows("HUD/PauseDialog"))},
    };
    for (const auto& [name, check] : rows) {
        SCOPED_TRACE(name);
        // The name is made a string because comparing two char pointers would compare addresses,
        // not letters. A misspelt name stops the test at the assertion below, before the end
        // iterator could be used.
        auto screen = std::find_if(screens().begin(), screens().end(), [&](const Screen& s) { return s.name == std::string(name); });
        ASSERT_NE(screen, screens().end());
        ShippedWorld w;
        screen->open(w);
        w.t.stepSeconds(0.5f);
        // Quitting is replaced by a note in the world, so the "quit" row can tell closing the
        // dialog from leaving the game. This comes after open because the menu's controller must
        // exist by then; on the HUD screens there may be none.
        if (MainUIController* m = MainUIController::Instance()) m->quitApplication = [&w] { w.quitAsked = true; };
        // The navigator must report that it handled the press, so a screen that ignores it fails
        // even if its row happens to hold.
        EXPECT_TRUE(w.ui->navigator().cancel());
        // One frame lets the change take effect before the check looks at what is shown.
        w.t.step();
        const std::string fault = check(w);
        EXPECT_EQ(fault, "");
    }
}

} // namespace
