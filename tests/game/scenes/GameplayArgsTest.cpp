#include "game/scenes/GameplayArgs.h"

#include <gtest/gtest.h>

namespace {

TEST(GameplayArgsTest, TakesItsOwnOptionsAndLeavesTheRest) {
    std::vector<std::string> a = {"redmesa", "--headless", "--campaign", "gangster", "--level=3", "--autoplay",
                                  "--seed", "5", "--autoplay-exit", "next"};
    GameplayArgs g;
    EXPECT_FALSE(GameplayArgs::extract(a, g));
    EXPECT_EQ(a, (std::vector<std::string>{"redmesa", "--headless", "--seed", "5"}));
    EXPECT_EQ(g.campaign, "gangster");
    EXPECT_EQ(g.level, 3);
    EXPECT_TRUE(g.autoplay);
    EXPECT_EQ(g.autoplayExit, "next");
    EXPECT_TRUE(g.autoplayCampaign.empty());

    std::vector<std::string> b = {"redmesa", "--autoplay-campaign", "gangster"};
    GameplayArgs h;
    EXPECT_FALSE(GameplayArgs::extract(b, h));
    EXPECT_EQ(b, (std::vector<std::string>{"redmesa"}));
    EXPECT_EQ(h.autoplayCampaign, "gangster");
}

TEST(GameplayArgsTest, RejectsBadValues) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"redmesa", "--campaign", "outlaw"}, "--campaign"},
        {{"redmesa", "--campaign"}, "--campaign"},
        {{"redmesa", "--campaign", "sheriff", "--level", "0"}, "--level"},
        {{"redmesa", "--campaign", "sheriff", "--level", "2x"}, "--level"},
        {{"redmesa", "--level", "2"}, "--level needs --campaign"},
        {{"redmesa", "--autoplay-exit", "later"}, "--autoplay-exit"},
        {{"redmesa", "--autoplay-campaign", "posse"}, "--autoplay-campaign"},
        {{"redmesa", "--autoplay-campaign", "sheriff", "--campaign", "sheriff"}, "from the menus"},
    };
    for (auto& c : cases) {
        GameplayArgs g;
        auto err = GameplayArgs::extract(c.args, g);
        ASSERT_TRUE(err) << c.args.back();
        EXPECT_NE(err->find(c.says), std::string::npos) << *err;
    }
}

}  // namespace
