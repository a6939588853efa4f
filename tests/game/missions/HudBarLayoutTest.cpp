// The mission HUD's top bar as the shipped builder makes it, on the common
// screen shapes, wide and upright: every part of the bar on the screen and
// on the bar, none over another, the pause button clear of it, every word
// readable on a phone held upright, and the wide places back as they were
// once the screen is turned again.

#include "MissionFixture.h"
#include "harness/UiRectChecks.h"

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using rm::UiRect;
using rm::test::inside;
using rm::test::overlap;
using rm::test::text;

class HudBarLayoutTest : public MissionTest {
protected:
    rm::UiSystem ui{t.engine()};
};

UiRect both(const UiRect& a, const UiRect& b) {
    const rm::Vec2 lo(std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y));
    const rm::Vec2 hi(std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y));
    return {lo, hi - lo};
}


// The smallest glyphs a player reads on a phone held at arm's length.
constexpr float kReadablePixels = 11.0f;

const char* const kCounts[] = {"Wave", "Enemies", "Headshots", "Time"};
const char* const kWords[] = {"WAVE", "ENEMIES", "HEADSHOTS", "TIME"};

TEST_F(HudBarLayoutTest, OnEveryScreenShapeTheBarsPartsAreOnScreenApartAndReadable) {
    const struct {
        int w, h;
        const char* shape;
    } screens[] = {{1280, 720, "16:9"}, {720, 1280, "a phone upright"}, {1024, 768, "4:3"}, {1080, 2340, "a tall phone upright"},
                   {1280, 720, "16:9 again"}};
    load(campaign(R"({"name": "L1", "mode": "TimeTrial", "levelsTime": 60, "timeFor3Star": 40, "timeFor2Star": 20,
        "playerStart": [0, 0, 0], "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 40]}]}]})"));
    ui.setScreenSize(1280, 720);
    startLevel();
    t.step();
    std::map<std::string, UiRect> firstWide;
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shape);
        ui.setScreenSize(s.w, s.h);
        t.step();
        const bool upright = s.h > s.w;
        const UiRect screen{{0.0f, 0.0f}, {float(s.w), float(s.h)}};
        auto at = [&](const std::string& path) {
            rm::GameObject* o = obj("HUD/" + path);
            return o ? o->getComponent<rm::RectTransform>()->screenRect() : UiRect{};
        };
        const UiRect bar = at("Bar");
        EXPECT_TRUE(inside(bar, screen)) << "the bar " << text(bar);

        // The bar's blocks: each count with the word over it, the stars, the
        // heart, the health, the rounds and their icon.
        std::vector<std::pair<std::string, UiRect>> blocks;
        for (size_t i = 0; i < std::size(kCounts); ++i) {
            const std::string word = std::string("Bar/") + kCounts[i] + "Caption";
            const UiRect number = at(std::string("Bar/") + kCounts[i]), caption = at(word);
            EXPECT_EQ(obj("HUD/" + word)->getComponent<rm::Text>()->text, kWords[i]);
            EXPECT_GE(caption.min.y, number.center().y) << kCounts[i] << "'s word above its number";  // y runs up the screen
            blocks.emplace_back(kCounts[i], both(number, caption));
        }
        for (const char* p : {"Stars", "Heart", "Health", "AmmoIcon", "Ammo"}) blocks.emplace_back(p, at(std::string("Bar/") + p));
        for (size_t i = 0; i < blocks.size(); ++i) {
            const auto& [name, r] = blocks[i];
            EXPECT_TRUE(inside(r, bar)) << name << " " << text(r) << " off the bar " << text(bar);
            for (size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(overlap(r, blocks[j].second)) << name << " " << text(r) << " over " << blocks[j].first << " " << text(blocks[j].second);
        }
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(inside(at(fmt::format("Bar/Stars/Star{}", i)), at("Bar/Stars"))) << "star " << i;
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(inside(at(fmt::format("Bar/Health/Segment{}", i)), at("Bar/Health"))) << "segment " << i;

        const UiRect pause = at("PauseButton");
        EXPECT_TRUE(inside(pause, screen)) << "pause " << text(pause);
        EXPECT_FALSE(overlap(pause, bar)) << "pause " << text(pause) << " over the bar " << text(bar);

        if (upright) {
            // Two rows: every count above the stars, the health and the rounds.
            for (const char* c : kCounts)
                for (const char* p : {"Stars", "Health", "Ammo"})
                    EXPECT_GE(at(std::string("Bar/") + c).min.y, at(std::string("Bar/") + p).max().y) << c << " over " << p;
            std::function<void(rm::GameObject*)> words = [&](rm::GameObject* o) {
                if (auto* l = o->getComponent<rm::Text>()) {
                    const float pixels = l->fontSize * rm::RectTransform::frameOf(*o).unitScale;
                    EXPECT_GE(pixels, kReadablePixels) << o->path() << " at " << pixels << " px";
                }
                for (rm::GameObject* c : o->children()) words(c);
            };
            words(obj("HUD/Bar"));
            words(obj("HUD/PauseButton"));
        }

        // The wide places are the table's, however often the screen turned.
        if (s.w == 1280) {
            for (const std::string p : {"Bar", "Bar/Wave", "Bar/TimeCaption", "Bar/Stars/Star2", "Bar/Health/Segment4", "Bar/Ammo", "PauseButton"}) {
                const UiRect r = at(p);
                auto [it, first] = firstWide.emplace(p, r);
                EXPECT_TRUE(first || (it->second.min == r.min && it->second.size == r.size)) << p << " " << text(r) << " was " << text(it->second);
            }
            EXPECT_FLOAT_EQ(obj("HUD/Bar/Wave")->getComponent<rm::Text>()->fontSize, 28.0f);
        }
    }
}

}  // namespace
