// The real binary, scripted, from a fresh store: consent, free cash, the
// revive and the result screen's cash video, each through a house advert.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using Outcome = rm::BinaryRun::Result;

// The seed is fixed so that repeated runs play out alike, and mergeErr puts the error output into
// the same text that the tests search and print on failure.
Outcome play(const std::string& script) {
    return rm::BinaryRun{.args = "--headless --seed 1", .script = script, .mergeErr = true}.run();
}

// Returns the balance from the nth printed PlayerTotalCash line, counted from 0, or -1 when there
// are fewer lines. The pattern takes digits without a sign, so -1 cannot be mistaken for a
// balance.
int cashLine(const std::string& out, int nth) {
    std::regex re(R"(PlayerTotalCash int (\d+))");
    int i = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it, ++i)
        if (i == nth) return std::stoi((*it)[1].str());
    return -1;
}

// Searches on from one character past each hit, so overlapping matches would count separately.
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Shared start of the scripts. It prints the consent flag but no cash, so cashLine index 0 is the
// first balance that a test's own script asks for.
const char* kToTheMenu =
    "tap Splash/Consent/Accept\n"
    "pref get isConsentYes\n"
    "waitscene Main\n"
    "wait 2\n";

TEST(AdvertsRun, FreeCashWatchedToTheEndPaysTwoHundredAndFiftyAndSkippedNothing) {
    // The outcome is set before each advert is opened. The three cash lines are the start, after a
    // video watched to its end, and after a skipped one: 500, 750 and 750.
    const std::string script = std::string(kToTheMenu) +
                               "pref get PlayerTotalCash\n"
                               "ad complete\n"
                               "tap MainCanvas/MainMenu/FreeCash\n"
                               "tap MainCanvas/FreeCash/Yes\n"
                               "wait 6\n"
                               "pref get PlayerTotalCash\n"
                               "tap PopupService/complete/Ok\n"  // "Free Cash is received!"
                               "wait 2\n"  // the next rewarded advert loads
                               "ad skip\n"
                               "tap MainCanvas/MainMenu/FreeCash\n"
                               "tap MainCanvas/FreeCash/Yes\n"
                               "wait 6\n"
                               "pref get PlayerTotalCash\n";
    Outcome r = play(script);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("isConsentYes int 1"), std::string::npos) << r.out;
    const int start = cashLine(r.out, 0);
    EXPECT_EQ(start, 500);
    EXPECT_EQ(cashLine(r.out, 1), start + 250) << r.out;
    EXPECT_EQ(cashLine(r.out, 2), start + 250) << r.out;
}

// Leads from the menu into the first sheriff level. The dump on the loading screen yields the
// first of the two interstitials that both level tests count.
const char* kToTheLevel =
    "tap MainCanvas/MainMenu/Sheriff\n"
    "tap MainCanvas/SherifLevels/Levels/0\n"
    "tap MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play\n"
    "wait 1\n"
    "dump Adverts\n"  // the loading screen's interstitial
    "waitscene Gameplay\n"
    "wait 7\n";  // it has run out by now

TEST(AdvertsRun, ALostLevelRevivedByAWatchedVideoGoesOnWithEightyHitPoints) {
    const std::string script = std::string(kToTheMenu) + "wait 9\n"  // the video placements load
                               "ad complete\n" + kToTheLevel +
                               "mission hud start\n"
                               "player damage 1000\n"
                               "waitfor HUD/GameOverDialog 5\n"
                               "dump Player\n"
                               "wait 0.5\n"  // dialog buttons take no press just after they appear
                               "tap HUD/GameOverDialog/Revive\n"
                               "wait 5.2\n"
                               "dump Player\n"
                               "dump HUD/GameOverDialog\n"
                               "wait 2\n"
                               "dump Player\n"
                               "mission hud pause\n"
                               "mission hud home\n"  // home from the pause dialog shows an interstitial
                               "frames 1\n"
                               "dump Adverts\n";
    Outcome r = play(script);
    ASSERT_EQ(r.code, 0) << r.out;
    // The three Player dumps give three entries: before the video, just after the revive and two
    // seconds later. Hit points go first in the pair and the dead flag second, the reverse of
    // their order in the text.
    std::regex re(R"re("dead":(true|false),"hitPoints":(-?[0-9.]+))re");
    std::vector<std::pair<double, bool>> seen;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), re); it != std::sregex_iterator(); ++it)
        seen.emplace_back(std::stod((*it)[2].str()), (*it)[1].str() == "true");
    ASSERT_EQ(seen.size(), 3u) << r.out;
    EXPECT_TRUE(seen[0].second) << "dead before the video";
    EXPECT_FALSE(seen[1].second);
    EXPECT_NEAR(seen[1].first, 80.0, 1e-3) << "revived with 80 hit points";
    EXPECT_FALSE(seen[2].second) << "and the level goes on";
    EXPECT_NE(r.out.find(R"("name":"GameOverDialog")"), std::string::npos);
    EXPECT_NE(r.out.find(R"({"active":false)"), std::string::npos) << "the game-over dialog is gone";
    // The two hits come from the loading screen's dump and the last one in the script. Matching on
    // the kind keeps a rewarded video out of the count.
    EXPECT_EQ(countOf(r.out, R"("kind":"interstitial","showing":true)"), 2) << "at the loading screen and going home" << r.out;
}

TEST(AdvertsRun, TheResultScreensCashVideoDoublesTheShownAndTheStoredCash) {
    // Autoplay plays the level until the complete dialog appears. The seven seconds after it let
    // the interstitial run out, so that the tap on WatchVideo reaches the dialog. Balance and
    // label are then read once before and once after the video.
    const std::string script = std::string(kToTheMenu) + "ad complete\n" + kToTheLevel +
                               "autoplay on\n"
                               "waitfor HUD/LevelCompleteDialog 240\n"
                               "autoplay off\n"
                               "frames 1\n"
                               "dump Adverts\n"  // the level-complete interstitial
                               "wait 7\n"        // until it runs out
                               "pref get PlayerTotalCash\n"
                               "dump HUD/LevelCompleteDialog/Cash\n"
                               "tap HUD/LevelCompleteDialog/WatchVideo\n"
                               "wait 5.5\n"
                               "pref get PlayerTotalCash\n"
                               "dump HUD/LevelCompleteDialog/Cash\n";
    Outcome r = play(script);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(countOf(r.out, R"("kind":"interstitial","showing":true)"), 2) << "at the loading screen and at the result" << r.out;
    const int before = cashLine(r.out, 0), after = cashLine(r.out, 1);
    // Picks label texts made of digits alone. Each dump of Cash must give one, so a count other
    // than two means the label was missing or held something else.
    std::regex text(R"re("text":"(\d+)")re");
    std::vector<int> shown;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), text); it != std::sregex_iterator(); ++it)
        shown.push_back(std::stoi((*it)[1].str()));
    ASSERT_EQ(shown.size(), 2u) << r.out;
    EXPECT_GT(shown[0], 0);
    EXPECT_EQ(shown[1], 2 * shown[0]) << r.out;
    // The label doubles but the balance does not: if the level showed 120, the label goes to 240
    // while the stored cash rises by 120.
    EXPECT_EQ(after - before, shown[0]) << "the video pays the level's cash once more";
}

} // namespace
