/*
 * Wires the front end into the application: it registers the splash and menu scenes, adds the
 * waitscene and setting script commands, and queues a start-up step. The stored settings are
 * loaded in that step, which then applies them to the engine. It shares DesktopSettings::current()
 * with the setting command. Both commands return an empty string on success and the error text
 * otherwise.
 */
#include "game/scenes/FrontEndScenes.h"
#include "game/frontend/DesktopSettings.h"
#include "game/frontend/QualityAndSound.h"
#include "game/frontend/QualityLink.h"
#include "game/frontend/QualitySettings.h"
#include "game/frontend/SaveNotice.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>

void registerFrontEndScenes(rm::Application& app, bool withSplash) {
    // Stays the real path even in a read-only run, because start-up still loads from it. Only
    // savePath is emptied, and an empty savePath is how the setting command knows it must not
    // write.
    std::string settingsPath = app.paths().settingsFile();
    // A read-only run applies changes without writing them.
    const std::string savePath = app.readOnly() ? std::string() : settingsPath;
    rm::SceneManager& scenes = app.engine().scenes();
    if (withSplash)
        scenes.registerScene(SplashScene::kIndex, SplashScene::kName, [](rm::SceneBuild& b) { SplashScene::build(b); });
    // Captured by value, so the builder does not depend on this function's locals still being
    // there when it runs.
    scenes.registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                         [savePath](rm::SceneBuild& b) { MainMenuScene::build(b, savePath); });
    // Background loads finish on the wall clock (the nav mesh builds on a
    // thread), so a script waits for the scene itself, up to SECONDS of real
    // time (60 unless given), running frames meanwhile.
    app.commands().add("waitscene", "waitscene NAME [SECONDS]",
                       [](rm::ScriptContext& c, const rm::ScriptCommands::Args& a) -> std::string {
                           // Stays at 60 when only a name is given; otherwise the check below
                           // parses the second argument into it. A limit of 0 still succeeds if
                           // the scene is already there, since arrival is tested before the clock.
                           float limit = 60.0f;
                           if (a.empty() || a.size() > 2 ||
                               (a.size() == 2 && (!rm::parseFloat(a[1], limit) || limit < 0 ||
                                                  limit > rm::Application::kMaxScriptSeconds)))
                               return fmt::format("waitscene expects a scene name and at most a number of seconds from 0 to {}",
                                                  rm::Application::kMaxScriptSeconds);
                           rm::SceneManager& sm = c.app.engine().scenes();
                           // An unknown name fails at once instead of using up the whole time
                           // limit.
                           if (!sm.hasScene(a[0])) return "no scene named '" + a[0] + "'";
                           // The name alone is not enough: while a load is running, even a scene
                           // that is already active counts as not arrived.
                           auto arrived = [&] {
                               return sm.activeScene() && sm.activeScene()->name() == a[0] && !sm.loading();
                           };
                           // A steady clock, so a change to the system time neither shortens nor
                           // extends the wait.
                           auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(limit);
                           // A quit request also ends the wait, and does so without an error.
                           while (!arrived() && !c.app.quitRequested()) {
                               if (std::chrono::steady_clock::now() > until)
                                   return fmt::format("scene '{}' did not load within {} s", a[0], limit);
                               c.app.frame();
                           }
                           return {};
                       });
    // The desktop settings from a script, as the panel sets them: applied,
    // then written; a write that fails fails the line.
    app.commands().add("setting", "setting get KEY | setting set KEY VALUE",
                       [savePath](rm::ScriptContext& c, const rm::ScriptCommands::Args& a) -> std::string {
                           DesktopSettings& s = DesktopSettings::current();
                           // One row per setting. Exactly one of `number` and `flag` is non-null,
                           // and that decides how the value is parsed and printed. The range is
                           // used for numbers only.
                           struct Field {
                               const char* name;
                               float* number;
                               bool* flag;
                               float lo, hi;
                           };
                           // The cap is a whole number in the settings but the table points at
                           // floats, so a local copy takes its place. Writing to the copy does not
                           // change the setting; `set` has to carry it back below.
                           float frameCap = float(s.frameCap);
                           const Field fields[] = {
                               {"fieldOfView", &s.fieldOfView, nullptr, DesktopSettings::kMinFov, DesktopSettings::kMaxFov},
                               {"masterVolume", &s.masterVolume, nullptr, 0.0f, 1.0f},
                               {"frameCap", &frameCap, nullptr, 0.0f, 240.0f},
                               {"invertLook", nullptr, &s.invertLook, 0, 0},
                               {"vsync", nullptr, &s.vsync, 0, 0},
                               {"fullscreen", nullptr, &s.fullscreen, 0, 0},
                               {"onScreenControls", nullptr, &s.onScreenControls, 0, 0},
                           };
                           // The size test comes first, so a[0] and a[1] are read only when they
                           // exist.
                           if (a.size() < 2 || (a[0] == "get" && a.size() != 2) || (a[0] == "set" && a.size() != 3) ||
                               (a[0] != "get" && a[0] != "set"))
                               return "setting expects 'get KEY' or 'set KEY VALUE'";
                           const Field* f = nullptr;
                           for (const Field& x : fields)
                               if (a[1] == x.name) f = &x;
                           if (!f) return "setting: no setting named '" + a[1] + "'";
                           if (a[0] == "get") {
                               c.out << a[1] << " " << (f->flag ? (*f->flag ? "true" : "false") : fmt::format("{}", *f->number)) << "\n";
                               return {};
                           }
                           // Taken before the first write, because the table's pointers lead
                           // straight into the shared settings and a failed save has to put the
                           // old values back.
                           const DesktopSettings before = s;
                           if (f->flag) {
                               if (a[2] != "true" && a[2] != "false") return "setting set: " + a[1] + " takes true or false";
                               *f->flag = a[2] == "true";
                           } else {
                               float v = 0;
                               if (!rm::parseFloat(a[2], v) || v < f->lo || v > f->hi)
                                   return fmt::format("setting set: {} takes a number from {} to {}", a[1], f->lo, f->hi);
                               *f->number = v;
                               // Comparing addresses picks out the one row whose number is the
                               // local copy.
                               if (f->number == &frameCap) {
                                   // The range check alone would let 75 or 60.5 through. 75 is not
                                   // in the list; 60.5 becomes 60, which is, so comparing the cast
                                   // value with the original is what refuses it. The settings are
                                   // still unchanged at this return.
                                   if (std::find(DesktopSettings::kFrameCaps.begin(), DesktopSettings::kFrameCaps.end(), int(v)) ==
                                           DesktopSettings::kFrameCaps.end() || float(int(v)) != v)
                                       return "setting set: frameCap takes 0, 30, 60, 120, 144 or 240";
                                   s.frameCap = int(v);
                               }
                           }
                           // Checked after validation, so a read-only run still reports a bad key
                           // or value as such. A good value is undone again.
                           if (savePath.empty()) {
                               s = before;
                               return "setting set: the settings are read-only in this run";
                           }
                           // Saving comes before applying, so the engine is never given a value
                           // that could not be stored.
                           if (!s.save(savePath)) {
                               s = before;
                               return "setting set: the settings could not be saved";
                           }
                           s.apply(c.app.engine());
                           return {};
                       });
    // Shared with the start-up closure, which keeps the link alive after this function returns.
    auto quality = std::make_shared<QualityLink>(app.engine());
    app.addStartup([settingsPath, quality](rm::Application& a) {
        DesktopSettings& settings = DesktopSettings::current();
        // Order matters here: the values have to be loaded before apply() hands them to the
        // engine.
        settings.load(settingsPath, !a.readOnly());
        DesktopSettings::filePath() = settingsPath;
        SaveNotice::install(a.engine());
        settings.apply(a.engine());
        // A preset on the command line wins over the stored one for this run.
        if (a.options().quality >= 0) QualitySettings::setQualityLevel(a.options().quality);
        else QualityAndSound::applyStored();
        // Comes after both branches, once the level for this run has been chosen. A quality of 0
        // counts as given; only a negative one falls back to the stored preset.
        quality->apply(a.engine());
    });
}
