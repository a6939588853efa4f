/*
 * Covers the loading panel and its percent text, the manager panel shown on a loading screen, and
 * the component that moves a splash scene on to the menu. The tests step the engine by hand, so
 * delays and background loads advance in simulated frames and seconds. Scene objects die when
 * another scene replaces theirs, so tests that look at them across a change hold a Ref, which
 * turns false once its object is gone. The manager's isDisplayed flag is static and carries over
 * from one scene to the next.
 */
#include "game/frontend/LoadLevel.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LoadingGame_Manager.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <string>
#include <vector>

using namespace rm;

namespace {

struct PercentCase {
    // A fraction from 0 to 1, not a percentage.
    float progress;
    const char* text;
};

class LoadingPercent : public ::testing::TestWithParam<PercentCase> {};

// The limit applies to the number and leaves out the " %": 0.1234 is 12.34 percent and shows as
// "12.3 %", while 0.0001 is 0.01 percent and just fits. Whole values carry no decimals, even for
// inputs such as 0.7f that a float can't hold exactly.
TEST_P(LoadingPercent, ShowsAtMostFourCharacters) {
    EXPECT_EQ(Loading::percentText(GetParam().progress), GetParam().text);
}

// Cases are named by index because a test name may hold only letters, digits and underscores,
// which rules out the expected texts.
INSTANTIATE_TEST_SUITE_P(Frontend, LoadingPercent,
                         ::testing::Values(PercentCase{0.0f, "0 %"}, PercentCase{0.9f, "90 %"}, PercentCase{0.1234f, "12.3 %"},
                                           PercentCase{1.0f, "100 %"}, PercentCase{0.125f, "12.5 %"},
                                           PercentCase{1.0f / 3.0f, "33.3 %"}, PercentCase{0.05f, "5 %"},
                                           PercentCase{0.3f, "30 %"}, PercentCase{0.7f, "70 %"},
                                           PercentCase{0.0001f, "0.01 %"}),
                         [](const ::testing::TestParamInfo<PercentCase>& i) { return "case" + std::to_string(i.index); });

// Scenes 1 "Main" and 2 "Gameplay"; Gameplay builds in 29 steps, so a
// background load reports thirtieths (0.1 at 3, 0.9 at 27) before it is done. The test scene
// holds the loading panel, inactive, with its bar and label.
struct LoadingScene {
    TestEngine t;
    GameObject* panel = nullptr;
    Loading* loading = nullptr;
    Image* bar = nullptr;
    Text* label = nullptr;

    explicit LoadingScene(bool withDisplays = true) {
        t->scenes().registerScene(1, "Main", [](SceneBuild& b) { b.scene().createObject("MainRoot"); });
        t->scenes().registerScene(2, "Gameplay", [](SceneBuild& b) {
            b.scene().createObject("GameplayRoot");
            for (int i = 0; i < 29; ++i) b.step([] {});
        });
        t.loadScene("menu", [this, withDisplays](SceneBuild& b) {
            panel = b.scene().createObject("LoadingPanel");
            panel->setActive(false);
            loading = panel->addComponent<Loading>();
            if (!withDisplays) return;
            bar = b.scene().createObject("Bar", panel)->addComponent<Image>();
            bar->type = ImageType::Filled;
            // The fill of 0.6 and the text "stale" are leftovers that LoadLevel must replace at
            // once with 0 and "0 %", before a frame has run.
            bar->setFillAmount(0.6f);
            label = b.scene().createObject("Counter", panel)->addComponent<Text>();
            label->text = "stale";
            loading->loadingBar = bar;
            loading->LoadingCounter = label;
        });
    }
    std::string activeScene() { return t->scenes().activeScene()->name(); }
};

TEST(LoadingPanel, ShowsItselfWaitsThenReportsProgressUntilTheSceneArrives) {
    LoadingScene s;
    s.loading->LoadLevel("Gameplay", 0.8f);
    EXPECT_TRUE(s.panel->activeInHierarchy());
    EXPECT_EQ(s.label->text, "0 %");
    EXPECT_EQ(s.bar->fillAmount(), 0.0f);

    s.t.stepSeconds(0.7f);
    EXPECT_FALSE(s.t->scenes().loading());  // still within the delay

    std::vector<std::string> labels;
    std::vector<float> fills;
    // The label is destroyed along with the old scene, so the loop watches this handle; the raw
    // pointer would give no sign of it. The limit of 80 frames ends the loop if the scene never
    // arrives.
    Ref<Text> label(s.label);
    for (int i = 0; i < 80 && label; ++i) {
        s.t.step();
        // The handle is tested again because the step just run may have swapped the scene. Only a
        // changed text is recorded, with the bar's fill at that moment; the empty() test keeps
        // back() off an empty vector.
        if (label && (labels.empty() || labels.back() != label->text)) {
            labels.push_back(label->text);
            fills.push_back(s.bar->fillAmount());
        }
    }
    EXPECT_FALSE(label);  // the panel went with the old scene
    EXPECT_EQ(s.activeScene(), "Gameplay");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "90 %"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "10 %"), labels.end());
    // Equal neighbours are allowed, but the bar may never move backwards.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
}

TEST(LoadingPanel, LoadsByIndex) {
    LoadingScene s;
    // 1 is the number under which "Main" was registered. One second covers the 0.8 s delay and
    // that scene's short build.
    s.loading->LoadLevel(1, 0.8f);
    s.t.stepSeconds(1.0f);
    EXPECT_EQ(s.activeScene(), "Main");
}

TEST(LoadingPanel, TheDelayIsGameTime) {
    LoadingScene s;
    // At scale 0 game time stands still, so the three seconds stepped below use up none of the 0.8
    // s delay. Back at scale 1, 1.5 s is enough for the delay and the load.
    s.t->time().setTimeScale(0.0f);
    s.loading->LoadLevel("Gameplay", 0.8f);
    s.t.stepSeconds(3.0f);
    EXPECT_FALSE(s.t->scenes().loading());
    EXPECT_EQ(s.activeScene(), "menu");
    s.t->time().setTimeScale(1.0f);
    s.t.stepSeconds(1.5f);
    EXPECT_EQ(s.activeScene(), "Gameplay");
}

TEST(LoadingPanel, WithoutBarOrLabelStillLoads) {
    // Leaves loadingBar and LoadingCounter unset, so the load has to run without a place to show
    // its progress.
    LoadingScene s(false);
    s.loading->LoadLevel("Gameplay", 0.8f);
    s.t.stepSeconds(1.5f);
    EXPECT_EQ(s.activeScene(), "Gameplay");
}

// Two loading screens in one run: the manager panel shows on the first only.
TEST(LoadingGameManager, ShownOncePerRun) {
    TestEngine t;
    // A flag left true from earlier would hide the first panel too, so the starting state is
    // checked.
    EXPECT_FALSE(LoadingGame_Manager::isDisplayed);
    std::vector<Ref<GameObject>> panels;
    auto builder = [&panels](SceneBuild& b) {
        GameObject* p = b.scene().createObject("LoadingGameManager");
        p->addComponent<LoadingGame_Manager>();
        // The builder runs once for each load, so panels[0] belongs to the first scene and
        // panels[1] to the second.
        panels.emplace_back(p);
    };
    t->scenes().registerScene(5, "Loading", builder);
    t->scenes().loadSceneNow("Loading");
    t.step();
    ASSERT_TRUE(panels[0]);
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_TRUE(LoadingGame_Manager::isDisplayed);

    t->scenes().loadSceneNow("Loading");
    t.step();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_FALSE(panels[1]->activeSelf());
}

TEST(LoadingGameManager, BackKeyAndButtonsHideThePanel) {
    TestEngine t;
    GameObject* p = nullptr;
    LoadingGame_Manager* m = nullptr;
    t.loadScene("loading", [&](SceneBuild& b) {
        p = b.scene().createObject("Panel");
        m = p->addComponent<LoadingGame_Manager>();
    });
    bool back = false;
    // Takes the place of real input. It reads the flag by reference, so setting back to true is
    // enough to signal a release.
    m->backKeyReleased = [&back] { return back; };
    t.stepFrames(3);
    EXPECT_TRUE(p->activeSelf());
    back = true;
    t.step();
    EXPECT_FALSE(p->activeSelf());

    // Each way of closing leaves the panel hidden, so it is shown again before the next one is
    // tried.
    p->setActive(true);
    std::vector<std::string> opened;
    m->openLink = [&opened](const std::string& l) { opened.push_back(l); };
    m->OpenLink("https://example.org/more");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more"}));
    EXPECT_FALSE(p->activeSelf());

    p->setActive(true);
    m->btnPlayClick();
    EXPECT_FALSE(p->activeSelf());
}

TEST(LoadingGameManager, ReleasingTheBackKeyHidesThePanel) {
    // Escape, a pad's Start (Escape's alias) and a pad's B ("Cancel") alike.
    struct Case {
        const char* name;
        std::function<void(InputSystem&, bool)> hold;
    };
    for (const Case& c : {Case{"Escape", [](InputSystem& in, bool d) { d ? in.keyDown(Key::Escape) : in.keyUp(Key::Escape); }},
                          Case{"Start", [](InputSystem& in, bool d) { in.gamepadButton(0, GamepadButton::Start, d); }},
                          Case{"B", [](InputSystem& in, bool d) { in.gamepadButton(0, GamepadButton::B, d); }}}) {
        // Each case gets its own engine and panel, since the one before it ended with the panel
        // hidden and the shown-once flag set.
        TestEngine t;
        InputSystem input;
        input.attach(t.engine());
        GameObject* p = nullptr;
        t.loadScene("loading", [&](SceneBuild& b) {
            p = b.scene().createObject("Panel");
            p->addComponent<LoadingGame_Manager>();
        });
        c.hold(input, true);
        // One frame for the press and one more with the button still down; neither may count as a
        // release.
        t.stepFrames(2);
        EXPECT_TRUE(p->activeSelf()) << c.name << ": held is not released";
        c.hold(input, false);
        t.step();
        EXPECT_FALSE(p->activeSelf()) << c.name;
        // Locals are destroyed in reverse order, so input goes before the engine. Detaching here
        // happens while both still exist.
        input.detach(t.engine());
    }
}

TEST(LoadingGameManager, LinksAreLoggedWithoutABrowserHook) {
    TestEngine t;
    LoadingGame_Manager* m = nullptr;
    t.loadScene("loading", [&](SceneBuild& b) { m = b.scene().createObject("Panel")->addComponent<LoadingGame_Manager>(); });
    // Must exist before OpenLink is called, as openLink is left unset and the log is where the
    // link has to turn up.
    LogCapture log;
    m->OpenLink("https://example.org/privacy");
    EXPECT_TRUE(log.contains("https://example.org/privacy"));
}

TEST(LoadLevelComponent, MovesToTheMenuThreeSecondsAfterStart) {
    TestEngine t;
    t->scenes().registerScene(1, "Main", [](SceneBuild& b) { b.scene().createObject("MainRoot"); });
    t.loadScene("splash", [](SceneBuild& b) { b.scene().createObject("Loader")->addComponent<LoadLevel>(); });
    t->time().setTimeScale(0.0f);  // a paused game left behind
    // This first frame has to put the time scale back to 1, or the three-second wait would never
    // run out.
    t.step();
    EXPECT_EQ(t->time().timeScale(), 1.0f);
    // 2.9 s falls short of the three seconds and the 0.2 s after it passes them, so a move that
    // comes too early or too late fails.
    t.stepSeconds(2.9f);
    EXPECT_EQ(t->scenes().activeScene()->name(), "splash");
    t.stepSeconds(0.2f);
    EXPECT_EQ(t->scenes().activeScene()->name(), "Main");
}

} // namespace
