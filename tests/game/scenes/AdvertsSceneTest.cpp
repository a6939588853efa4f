/*
 * Drives the splash and main menu over simulated advert networks and checks consent, the banner,
 * interstitials, rewarded videos and the event log. Time moves when a test steps the engine, so
 * the seconds stepped decide which SDK is ready: first neither, then the display SDK, and after
 * about ten seconds the video SDK too, which is then tried first. startSplash hands back the
 * AdsManager, which survives the change to the menu and goes when the scenes are unloaded. Tests
 * that loop over cases therefore unload the scenes and clear the preferences before each one.
 */
#include "game/ads/AdsManager.h"
#include "game/frontend/PromptServices.h"
#include "game/missions/MissionServices.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"
#include "harness/TestEngine.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/web/GameConfig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rm;

namespace {

// The shipped splash and main menu over the simulated networks: init in
// 0.5 s, loads in 1 s, the video placements 10 s after the splash.
class AdvertsTest : public ::testing::Test {
protected:
    // The fill rate has to be in the settings before AdsSystem is built from them. Scenes are
    // merely registered here with their build functions; startSplash loads the first one, so a
    // test can still change preferences before that.
    explicit AdvertsTest(double fill = 1.0) {
        EXPECT_EQ(GameConfig::load(GameConfig::defaultPath(), config), "");
        GameConfig::install(t.engine(), config);
        AdSimulation s;
        s.fillRate = fill;
        ads = std::make_unique<AdsSystem>(t.engine(), s);
        ui = std::make_unique<UiSystem>(t.engine());
        t->scenes().registerScene(SplashScene::kIndex, SplashScene::kName, [](SceneBuild& b) { SplashScene::build(b); });
        t->scenes().registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                                  [](SceneBuild& b) { MainMenuScene::build(b, {}); });
    }
    // The scenes go first, while the advert and UI systems they use still exist. Left to the
    // members' own destruction, both systems would be gone before the engine took the scenes down.
    ~AdvertsTest() override {
        t->scenes().unloadAll();
        ads.reset();
        ui.reset();
    }
    // With consentSettled the flag is stored before the splash loads, so it does not ask, and the
    // single step is enough to reach Main. Otherwise the key stays absent and the splash waits for
    // an answer.
    AdsManager* startSplash(bool consentSettled) {
        if (consentSettled) t.prefs().setInt("isConsentYes", 1);
        t->scenes().loadSceneNow(SplashScene::kName);
        t.step();
        return AdsManager::Instance();
    }
    // Passes on whether the tap was taken, which is false for a button covered by a full-screen
    // advert. The step afterwards lets the effects appear before the caller checks them.
    bool tap(const std::string& path) {
        GameObject* o = t->find(path);
        EXPECT_TRUE(o) << path;
        bool ok = ui->events().tap(o);
        t.step();
        return ok;
    }
    // A missing object counts as not shown, so a false result does not tell a hidden object from
    // one that was never built.
    bool shown(const std::string& path) {
        GameObject* o = t->find(path);
        return o && o->activeInHierarchy();
    }
    std::string scene() { return t->scenes().activeScene()->name(); }

    TestEngine t;
    GameConfig config;
    std::unique_ptr<AdsSystem> ads;
    std::unique_ptr<UiSystem> ui;
};

// With a fill rate of 0 no advert request succeeds, however long the test waits.
class EmptyNetworks : public AdvertsTest {
protected:
    EmptyNetworks() : AdvertsTest(0.0) {}
};

TEST_F(AdvertsTest, TheFirstStartAsksAndWaitsAndEachAnswerIsStoredAndPassedOn) {
    struct Case {
        const char* button;
        int stored;
        const char* sent;
    };
    for (Case c : {Case{"Accept", 1, "true"}, Case{"Reject", 0, "false"}}) {
        // Unloading ends the manager of the previous answer, and clearing the preferences removes
        // that answer, so the splash asks again.
        t->scenes().unloadAll();
        t.prefs().deleteAll();
        AdsManager* m = startSplash(false);
        ASSERT_TRUE(m);
        EXPECT_TRUE(shown("Splash/Consent"));
        t.stepSeconds(8.0f);
        EXPECT_EQ(scene(), "Splash") << "no scene change until the player answers";
        ASSERT_TRUE(tap(std::string("Splash/Consent/") + c.button));
        // The -1 fallback tells the 0 stored by Reject from no answer at all.
        EXPECT_EQ(t.prefs().getInt("isConsentYes", -1), c.stored);
        EXPECT_EQ(ads->video().metaData("gdpr", "consent"), c.sent);
        // Together with the 0.2 below this brackets the delay: 0.9 seconds after the answer is too
        // early, 1.1 is enough.
        t.stepSeconds(0.9f);
        EXPECT_EQ(scene(), "Splash") << c.button;
        t.stepSeconds(0.2f);
        EXPECT_EQ(scene(), "Main") << "a second after the answer";
        EXPECT_EQ(AdsManager::Instance(), m) << "the manager outlives the splash";
    }
}

TEST_F(AdvertsTest, ALaterStartGoesOnAtOnceAndTheSettingRewritesTheConsent) {
    startSplash(true);
    EXPECT_EQ(scene(), "Main");
    EXPECT_FALSE(shown("Splash/Consent"));
    t.stepSeconds(1.0f);
    EXPECT_EQ(ads->video().metaData("gdpr", "consent"), "true") << "passed on once the display SDK is up";
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Settings"));
    Toggle* toggle = t->find("MainCanvas/Settings/AdConsent")->getComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    // Each tap flips the toggle, stores the new value and sends it to the video SDK at once, so
    // the consent there goes from true to false and back.
    ASSERT_TRUE(tap("MainCanvas/Settings/AdConsent"));
    EXPECT_EQ(t.prefs().getInt("isConsentYes", -1), 0);
    EXPECT_EQ(ads->video().metaData("gdpr", "consent"), "false");
    ASSERT_TRUE(tap("MainCanvas/Settings/AdConsent"));
    EXPECT_EQ(ads->video().metaData("gdpr", "consent"), "true");
}

TEST_F(AdvertsTest, TheBannerGoesUpAndTheMenuLaysOutAboveIt) {
    startSplash(true);
    GameObject* exit = t->find("MainCanvas/MainMenu/Exit");
    // Taken before the banner is up, so the comparison further down shows that the button really
    // moved.
    const float before = RectTransform::frameOf(*exit).rect.min.y;
    t.stepSeconds(2.0f);
    EXPECT_TRUE(ads->stage().bannerShown());
    EXPECT_TRUE(shown("Adverts/Banner"));
    // The strip lies on the bottom edge across the full width, so its height is also the lowest y
    // that a menu button may have.
    const UiRect banner = RectTransform::frameOf(*t->find("Adverts/Banner")).rect;
    EXPECT_FLOAT_EQ(banner.min.y, 0.0f);
    EXPECT_FLOAT_EQ(banner.size.x, 1280.0f);
    EXPECT_GT(banner.size.y, 30.0f);
    // Every button of the menu sits above the strip.
    for (Button* b : t->find("MainCanvas")->getComponentsInChildren<Button>(false))
        EXPECT_GE(RectTransform::frameOf(b->gameObject()).rect.min.y, banner.size.y - 0.01f) << b->gameObject().name();
    EXPECT_GT(RectTransform::frameOf(*exit).rect.min.y, before);
    EXPECT_TRUE(tap("MainCanvas/MainMenu/Exit"));
}

TEST_F(AdvertsTest, InterstitialsTryTheVideoSdkFirstThenTheDisplaySdk) {
    AdsManager* m = startSplash(true);
    t.stepSeconds(2.0f);  // display adverts loaded, video placements not yet
    ASSERT_FALSE(m->VideoInterAdsReady);
    ASSERT_TRUE(m->interstitialAd && m->interstitialAd->IsLoaded());
    m->ShowAds();
    // ShowAds uses up a loaded advert, so an interstitial that no longer counts as loaded is the
    // sign that the display SDK served this call.
    EXPECT_FALSE(m->interstitialAd->IsLoaded()) << "the display interstitial was shown";
    EXPECT_TRUE(ads->stage().showing());
    t.stepSeconds(7.0f);  // it closes itself; the video placements load at 10 s
    // Brings the total to 11.5 seconds since the splash, past the point where the video placements
    // load.
    t.stepSeconds(2.5f);
    ASSERT_TRUE(m->VideoInterAdsReady);
    // Kept for comparison: a new display request puts another object into interstitialAd, so
    // finding the same one after ShowAds means the display SDK was not asked.
    auto display = m->interstitialAd;
    m->ShowAds();
    EXPECT_TRUE(ads->stage().showing());
    EXPECT_EQ(m->interstitialAd, display) << "the video SDK took it; no new display request";
}

TEST_F(EmptyNetworks, WithNothingReadyShowAdsLogsTheMissAndAsksAgain) {
    AdsManager* m = startSplash(true);
    // Long enough for both SDKs to have tried, so the miss below comes from empty networks and not
    // from an early call.
    t.stepSeconds(12.0f);
    ASSERT_FALSE(m->VideoInterAdsReady);
    auto before = m->interstitialAd;
    LogCapture log;
    m->ShowAds();
    EXPECT_TRUE(log.contains("Interstitial is not ready yet."));
    EXPECT_TRUE(log.contains("LogSentBydralo")) << "Add_Miss_ShowAd went to the event log";
    EXPECT_NE(m->interstitialAd, before) << "a new interstitial was requested";
    EXPECT_FALSE(ads->stage().showing());
}

TEST_F(AdvertsTest, TheRatePromptAndTheLevelControllerReachTheEventLogWhileTheManagerLives) {
    startSplash(true);
    LogCapture log;
    PromptServices& prompts = PromptServices::of(t.engine());
    MissionServices& mission = MissionServices::of(t.engine());
    EXPECT_TRUE(prompts.hasAdManager());
    prompts.LogEvent("5_Rates");
    ASSERT_TRUE(mission.logEvent.installed());
    // This message and the prompt's end in the same log line although they come through different
    // services, hence the count of 2.
    mission.logEvent("Level_Complete_Sherrif_0");
    EXPECT_EQ(log.count("LogSentBydralo"), 2);
    // The manager goes with the scenes, and both services must notice, since they belong to the
    // engine and live on.
    t->scenes().unloadAll();
    EXPECT_FALSE(prompts.hasAdManager());
    EXPECT_FALSE(mission.hasAdManager()) << "no manager, no adverts: the HUD offers its fail popup";
}

TEST_F(AdvertsTest, ARewardedRequestIsFalseWithNothingReadyAndTrueOnceTheNewLoadLands) {
    AdsManager* m = startSplash(true);  // the display SDK is not up yet: no advert at all
    EXPECT_FALSE(m->ShowRewardedAd("cash", 250));
    // Covers 0.5 seconds of init and 1 second of loading, with a little to spare.
    t.stepSeconds(1.7f);
    EXPECT_TRUE(m->ShowRewardedAd("cash", 250));
}

TEST_F(AdvertsTest, TheLaterRequestsRewardIsPaidAndASkippedVideoPaysNothing) {
    int revives = 0;
    AdsManager* m = startSplash(true);
    // The Continue reward arrives through this hook, so its calls are the number of revives paid
    // out.
    MissionServices::of(t.engine()).hudVideoComplete.install([&] { ++revives; });
    t.stepSeconds(11.5f);  // both SDKs ready; the video SDK goes first
    ASSERT_TRUE(m->VideoRewardedAdsReady);
    const int cash = PrefsManager::getTotalCash();
    EXPECT_TRUE(m->ShowRewardedAd("cash", 250));
    // The second request replaces the pending reward and does not queue behind it. When the video
    // ends, one revive is paid and the 250 cash of the first request is not.
    EXPECT_TRUE(m->ShowRewardedAd("Continue", 0)) << "asked again before the first video ends";
    t.stepSeconds(float(kRewardedVideoLength) + 0.2f);
    EXPECT_EQ(revives, 1) << "the pending reward at completion was Continue";
    EXPECT_EQ(PrefsManager::getTotalCash(), cash);

    t.stepSeconds(1.2f);  // the placement refills
    // Makes the next video end as skipped. The request still returns true, because an advert was
    // there to show, but neither the cash nor the revive count may change.
    ads->stage().setOutcome(AdOutcome::Skip);
    EXPECT_TRUE(m->ShowRewardedAd("cash", 250));
    t.stepSeconds(float(kRewardedVideoLength) + 0.2f);
    EXPECT_EQ(PrefsManager::getTotalCash(), cash);
    EXPECT_EQ(revives, 1);
}

TEST_F(AdvertsTest, FreeCashFromTheMenuPaysWhenWatchedThroughTheDisplaySdkAndNotWhenSkipped) {
    struct Case {
        bool skip;
        int paid;
    };
    for (Case c : {Case{false, 250}, Case{true, 0}}) {
        t->scenes().unloadAll();
        t.prefs().deleteAll();
        startSplash(true);
        t.stepSeconds(2.0f);  // the display rewarded advert is in; the video SDK is not
        const int cash = PrefsManager::getTotalCash();
        ASSERT_TRUE(tap("MainCanvas/MainMenu/FreeCash"));
        ASSERT_TRUE(tap("MainCanvas/FreeCash/Yes"));
        EXPECT_FALSE(shown("MainCanvas/FreeCash"));
        EXPECT_TRUE(shown("Adverts/FullScreen"));
        EXPECT_EQ(shown("Adverts/FullScreen/Box/Skip"), true);
        // The button is still there beneath the advert, so the tap has to be refused and not
        // merely have no target.
        EXPECT_FALSE(tap("MainCanvas/MainMenu/Sheriff")) << "the advert takes the taps";
        if (c.skip) {
            t.stepSeconds(1.0f);
            ASSERT_TRUE(tap("Adverts/FullScreen/Box/Skip"));
        }
        // Both cases wait out the full length, although the skipped advert has already closed, so
        // a payout that came late would still be caught.
        t.stepSeconds(float(kRewardedVideoLength) + 0.2f);
        EXPECT_FALSE(shown("Adverts/FullScreen"));
        EXPECT_EQ(PrefsManager::getTotalCash(), cash + c.paid) << (c.skip ? "skipped" : "watched");
        // The label has to follow the balance without reloading the menu: from 500 it would read
        // 750 after a watched video and 500 after a skipped one.
        EXPECT_EQ(t->find("MainCanvas/MainMenu/Cash")->getComponent<Text>()->text, std::to_string(cash + c.paid));
    }
}

TEST_F(AdvertsTest, AnInterstitialClosesFromItsButtonOnlyAfterTwoSeconds) {
    startSplash(true);
    t.stepSeconds(2.0f);
    // Exit brings up an interstitial on top of the quit dialog, which is why the dialog is checked
    // after the advert has closed.
    ASSERT_TRUE(tap("MainCanvas/MainMenu/Exit"));
    EXPECT_TRUE(shown("Adverts/FullScreen"));
    EXPECT_FALSE(shown("Adverts/FullScreen/Box/Close"));
    // Just past the two seconds for which the Close button stays hidden, and well before the
    // advert would end by itself.
    t.stepSeconds(2.1f);
    ASSERT_TRUE(tap("Adverts/FullScreen/Box/Close"));
    t.step();
    EXPECT_FALSE(shown("Adverts/FullScreen"));
    EXPECT_TRUE(shown("MainCanvas/QuitDialog"));
}

} // namespace
