// A headshot's flash through the shipped HUD: red at the screen's edges,
// soft and clear toward the middle, no stronger in the corners than along
// the edges, and gone after its blink. Read as the renderer would paint it:
// every image of the flash, its sprite's ink and its faded colour.

#include "MissionFixture.h"

#include "platform/engine/ui/SpriteAtlas.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

class HeadshotFlashTest : public MissionTest {
protected:
    rm::UiSystem ui{t.engine()};
    const rm::SpriteAtlas icons = rm::SpriteAtlas::makeGameIcons();

    // How strongly the flash's images cover a point of the screen, 0 to 1,
    // and how red they are there.
    struct Paint {
        float cover = 0.0f;
        bool red = true;
    };
    Paint flashAt(rm::Vec2 p) {
        Paint out;
        float clear = 1.0f;
        rm::GameObject* flash = hud().headShotEffect.get();
        for (const rm::UiDrawItem& item : rm::UiDrawList::build(t.engine())) {
            if (item.kind != rm::UiDrawKind::Image || !item.object || !item.rect.contains(p)) continue;
            bool under = false;
            for (rm::GameObject* o = item.object; o && !under; o = o->parent()) under = o == flash;
            if (!under) continue;
            float ink = 1.0f;
            if (const rm::Sprite* s = item.sprite.empty() ? nullptr : icons.find(item.sprite)) {
                const rm::Vec2 f = (p - item.rect.min) / item.rect.size;
                ink = float(icons.alphaAt(*s, std::min(int(f.x * float(s->width)), s->width - 1),
                                          std::min(int(f.y * float(s->height)), s->height - 1))) / 255.0f;
            }
            const float a = item.color.a * ink;
            if (a > 0.01f) out.red = out.red && item.color.r > 2.0f * item.color.g && item.color.r > 2.0f * item.color.b;
            clear *= 1.0f - a;
        }
        out.cover = 1.0f - clear;
        return out;
    }
};

TEST_F(HeadshotFlashTest, AHeadshotRimsTheScreenInRedSoftTowardTheMiddleAndGoes) {
    load(campaign(R"({"name": "L1", "mode": "FreeTime", "timeFor3Star": 60, "timeFor2Star": 30, "playerStart": [0, 0, 0],
        "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 40], "viewRange": 1}]}]})"));
    const struct {
        int w, h;
        const char* shape;
    } screens[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {720, 1280, "a phone upright"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shape);
        ui.setScreenSize(s.w, s.h);
        rebuild();
        startLevel();
        t.step();
        ASSERT_FALSE(hud().headShotEffect->activeSelf());
        const rm::Vec2 middle(float(s.w) * 0.5f, float(s.h) * 0.5f);
        EXPECT_EQ(flashAt(middle).cover, 0.0f) << "nothing before the shot";

        shootHead("Levels/Sheriff/L1/Wave0/Enemy0_0", 60);
        t.step();
        ASSERT_TRUE(hud().headShotEffect->activeSelf());
        const float w = float(s.w), h = float(s.h);
        float edge = 1.0f;
        for (const rm::Vec2 p : {rm::Vec2(2, h / 2), rm::Vec2(w - 2, h / 2), rm::Vec2(w / 2, 2), rm::Vec2(w / 2, h - 2)}) {
            const Paint at = flashAt(p);
            EXPECT_GT(at.cover, 0.3f) << "strong at the edge " << p.x << "," << p.y;
            EXPECT_TRUE(at.red);
            edge = std::min(edge, at.cover);
        }
        for (const rm::Vec2 p : {rm::Vec2(2, 2), rm::Vec2(w - 2, 2), rm::Vec2(2, h - 2), rm::Vec2(w - 2, h - 2)})
            EXPECT_LE(flashAt(p).cover, edge + 0.02f) << "the corner " << p.x << "," << p.y << " no stronger than the edges";
        EXPECT_EQ(flashAt(middle).cover, 0.0f) << "the middle clear";
        EXPECT_EQ(flashAt(middle + rm::Vec2(w, h) * 0.15f).cover, 0.0f) << "round the middle clear";
        // Soft: a third of the way in from an edge it is fainter than at the edge, yet there.
        const float between = flashAt(rm::Vec2(w * 0.5f, h * 0.1f)).cover;
        EXPECT_GT(between, 0.02f);
        EXPECT_LT(between, edge * 0.8f);

        t.stepSeconds(0.7f);  // its blink done
        EXPECT_FALSE(hud().headShotEffect->activeSelf());
        EXPECT_EQ(flashAt(rm::Vec2(2, h / 2)).cover, 0.0f) << "gone";
    }
}

}  // namespace
