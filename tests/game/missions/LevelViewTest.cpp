// The level controller says what happened to the view it is given and to
// nothing else: a view other than the HUD hears the start message, a loss
// with its reason and a win, and the HUD then shows none of them.

#include "MissionFixture.h"
#include "game/missions/LevelView.h"

#include <fmt/format.h>

namespace {

class RecordingView : public LevelView {
public:
    std::vector<std::string> heard;
    void showStartLevel(const std::string& message) override { heard.push_back("start: " + message); }
    void GameOver(const std::string& message) override { heard.push_back("lost: " + message); }
    void LevelComplete() override { heard.push_back("won"); }
    void showControls(bool standing) override { heard.push_back(standing ? "standing" : "walking"); }
};

struct ViewCase {
    const char* name;
    int levelsTime, headShotCount;
    void (*play)(MissionTest&);
    std::vector<std::string> heard;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

const std::string kEnemy = "Levels/Sheriff/L1/Wave0/Enemy0_0";

class LevelViewTest : public MissionTest, public ::testing::WithParamInterface<ViewCase> {
    void TestBody() override {}
};

TEST_P(LevelViewTest, TheLevelTellsItsViewAndOnlyItsView) {
    const ViewCase& c = GetParam();
    load(campaign(fmt::format(R"({{"name": "L1", "mode": "TimeTrial", "levelsTime": {}, "timeFor3Star": 1,
        "timeFor2Star": 0, "headShotCount": {}, "LevelStartMessage": "Ride out", "playerStart": [0, 0, 0],
        "waves": [{{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], "viewRange": 1}}]}}]}})",
                              c.levelsTime, c.headShotCount)));
    auto* view = t->createObject("OtherView")->addComponent<RecordingView>();
    for (LevelsController* lc : {m.sheriff, m.gangster}) lc->_UIController = view;
    startLevel();
    c.play(*this);
    seconds(2.0f);  // a win is shown 1.5 s after the last kill
    EXPECT_EQ(view->heard, c.heard);
    EXPECT_FALSE(hud().gameOverDialog->activeSelf());
    EXPECT_FALSE(hud().levelCompleteDialog->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LevelViewTest,
    ::testing::Values(
        ViewCase{"OutOfTime", 3, 0, [](MissionTest& f) { f.seconds(3.0f); },
                 {"start: Ride out", "lost: You Need To Be More Fast"}},
        ViewCase{"ShortOfHeadshots", 60, 1, [](MissionTest& f) { f.shootBody(kEnemy, 500); },
                 {"start: Ride out", "lost: Take 1 Enemy With Headshot"}},
        ViewCase{"Won", 60, 0, [](MissionTest& f) { f.shootBody(kEnemy, 500); }, {"start: Ride out", "won"}}),
    [](const ::testing::TestParamInfo<ViewCase>& i) { return std::string(i.param.name); });

}  // namespace
