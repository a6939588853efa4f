// The range's board, rack and lines as its builder makes them, on the common
// screen shapes, wide and upright: every part on the screen, none over
// another, and every word big enough to read.

#include "game/scenes/RangeFixture.h"
#include "harness/UiRectChecks.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rm;
using rm::test::inside;
using rm::test::overlap;
using rm::test::text;

namespace {

class RangeHudLayoutTest : public RangeFixture {};

// The smallest glyphs a player reads on a phone held at arm's length.
constexpr float kReadablePixels = 11.0f;

TEST_F(RangeHudLayoutTest, OnEveryScreenShapeThePartsAreOnScreenApartAndReadable) {
    const struct {
        int w, h;
        const char* shape;
    } screens[] = {{1280, 720, "16:9"},         {1024, 768, "4:3"},  {1560, 720, "a phone's 19.5:9 on its side"},
                   {720, 1280, "a phone upright"}, {720, 1560, "a tall phone upright"}, {768, 1024, "a tablet upright"}};
    GameObject* canvas = t->find("RangeCanvas");
    GameObject* rack = t->find("RangeCanvas/Rack");
    ASSERT_TRUE(canvas && rack);
    rack->setActive(true);  // as it is at the rack, where the range starts
    const int guns = 13;
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shape);
        ui.setScreenSize(s.w, s.h);
        t.step();
        ASSERT_TRUE(rack->activeSelf());
        const UiRect screen{{0.0f, 0.0f}, {float(s.w), float(s.h)}};
        auto at = [&](const std::string& path) {
            GameObject* o = t->find("RangeCanvas/" + path);
            EXPECT_TRUE(o) << path;
            return o ? o->getComponent<RectTransform>()->screenRect() : UiRect{};
        };
        // The parts of the screen, each a block of its own.
        const std::vector<std::string> parts = {"Help", "Rack", "Board", "Heart", "Health", "Shot", "Crosshair"};
        for (size_t i = 0; i < parts.size(); ++i) {
            const UiRect a = at(parts[i]);
            EXPECT_TRUE(inside(a, screen)) << parts[i] << " " << text(a) << " off the screen " << s.w << "x" << s.h;
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(a, at(parts[j]))) << parts[i] << " " << text(a) << " over " << parts[j] << " " << text(at(parts[j]));
        }
        for (const char* line : {"Gun", "Ammo", "Dynamite"}) EXPECT_TRUE(inside(at(line), at("Board"))) << line << " on the board";
        // The rack: every button, its edge and card on the panel, none over
        // another (a button's thin edge may touch its card's words).
        std::vector<std::pair<std::string, UiRect>> cards;
        for (int i = 0; i < guns; ++i)
            for (const std::string& p : {"Rack/Gun" + std::to_string(i), "Rack/Card" + std::to_string(i)}) cards.emplace_back(p, at(p));
        cards.emplace_back("Rack/Prompt", at("Rack/Prompt"));
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_TRUE(inside(cards[i].second, at("Rack"))) << cards[i].first << " " << text(cards[i].second) << " off the rack";
            for (size_t j = i + 1; j < cards.size(); ++j)
                EXPECT_FALSE(overlap(cards[i].second, cards[j].second)) << cards[i].first << " over " << cards[j].first;
        }
        for (int i = 0; i < guns; ++i) {
            const std::string gun = "Rack/Gun" + std::to_string(i);
            EXPECT_TRUE(inside(at(gun + "Edge"), at("Rack"))) << gun << "'s edge off the rack";
            for (int j = i + 1; j < guns; ++j)
                EXPECT_FALSE(overlap(at(gun + "Edge"), at("Rack/Gun" + std::to_string(j) + "Edge"))) << gun << " over Gun" << j;
            EXPECT_TRUE(inside(at(gun), at(gun + "Edge"))) << gun;
            EXPECT_TRUE(inside(at(gun + "/Label"), at(gun))) << gun << "'s name on it";
        }
        // Every word on the HUD at a size a player reads.
        std::function<void(GameObject*)> words = [&](GameObject* o) {
            if (!o->activeSelf()) return;
            if (auto* l = o->getComponent<Text>()) {
                const float pixels = l->fontSize * RectTransform::frameOf(*o).unitScale;
                EXPECT_GE(pixels, kReadablePixels) << o->name() << " \"" << l->text << "\" at " << pixels << " px";
            }
            for (GameObject* c : o->children()) words(c);
        };
        words(canvas);
    }
}

}  // namespace
