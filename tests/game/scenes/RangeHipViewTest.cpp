// A weapon of the rack held at the hip, seen through the weapon camera on
// the common screen shapes: it is in view, it does not fill the view, and
// none of it lies under the readout board, the health figure or the aim.
// The models are drawn into a coarse grid of screen cells here, as the
// weapon camera would draw them.

#include "game/scenes/RangeFixture.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace rm;

namespace {

constexpr int kCell = 8;  // pixels a side

// Which cells of a w x h screen (y up) the weapon's meshes cover.
struct Coverage {
    int cols, rows;
    std::vector<char> cells;
    Coverage(int w, int h) : cols(w / kCell), rows(h / kCell), cells(size_t(cols * rows), 0) {}

    void triangle(Vec2 a, Vec2 b, Vec2 c) {
        auto edge = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        const float area = edge(a, b, c);
        if (std::abs(area) < 1e-6f) return;
        const int x0 = std::max(0, int(std::min({a.x, b.x, c.x}) / kCell)), x1 = std::min(cols - 1, int(std::max({a.x, b.x, c.x}) / kCell));
        const int y0 = std::max(0, int(std::min({a.y, b.y, c.y}) / kCell)), y1 = std::min(rows - 1, int(std::max({a.y, b.y, c.y}) / kCell));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p((float(x) + 0.5f) * kCell, (float(y) + 0.5f) * kCell);
                const float u = edge(b, c, p) / area, v = edge(c, a, p) / area, w = edge(a, b, p) / area;
                if (u >= 0 && v >= 0 && w >= 0) cells[size_t(y * cols + x)] = 1;
            }
    }
    int count(const std::function<bool(Vec2)>& where = {}) const {
        int n = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                if (cells[size_t(y * cols + x)] && (!where || where(Vec2((float(x) + 0.5f) * kCell, (float(y) + 0.5f) * kCell)))) ++n;
        return n;
    }
};

void drawInto(Coverage& cover, GameObject* o, const Mat4& viewProjection, Vec2 screen) {
    if (!o->activeSelf()) return;
    if (auto* r = o->getComponent<MeshRenderer>(); r && r->mesh()) {
        const Mat4 m = viewProjection * o->transform().localToWorldMatrix();
        const auto& v = r->mesh()->vertices;
        const auto& ix = r->mesh()->indices;
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            Vec2 p[3];
            bool behind = false;
            for (int k = 0; k < 3; ++k) {
                const glm::vec4 clip = m * glm::vec4(v[ix[i + size_t(k)]].position, 1.0f);
                behind = behind || clip.w <= 0.0f;
                p[k] = (Vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * screen;
            }
            if (!behind) cover.triangle(p[0], p[1], p[2]);
        }
    }
    for (GameObject* c : o->children()) drawInto(cover, c, viewProjection, screen);
}

class RangeHipViewTest : public RangeFixture {};

// Every weapon of the rack, a gun in each hand and the blades too. The shot
// line at the bottom is words over the scene, readable over a sleeve, so it
// may overlap.
TEST_F(RangeHipViewTest, EveryWeaponAtTheHipIsInViewNotTooBigAndClearOfTheBoard) {
    const struct {
        int w, h;
        const char* shape;
    } screens[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {1560, 720, "a phone's 19.5:9"}};
    auto* selector = t->find("playerController")->getComponent<KitWeaponSelector>();
    auto* camera = t->find("playerController/MainCamera/WeaponCamera")->getComponent<Camera>();
    ASSERT_TRUE(selector && camera);
    ASSERT_EQ(selector->weapons.size(), 13u);
    for (size_t slot = 0; slot < selector->weapons.size(); ++slot) {
        selector->selectWeapon(int(slot));  // the first is in the hands already
        t.stepSeconds(1.5f);                // readied and settled at the hip
        GameObject* weapon = selector->weapons[slot].get();
        const std::string& name = weapon->name();
        ASSERT_TRUE(weapon->activeInHierarchy()) << name;
        for (const auto& s : screens) {
            SCOPED_TRACE(name + " on " + s.shape);
            ui.setScreenSize(s.w, s.h);
            t.step();
            const Vec2 screen(float(s.w), float(s.h));
            Coverage cover(s.w, s.h);
            drawInto(cover, weapon, camera->viewProjection(screen.x / screen.y), screen);
            const float share = float(cover.count()) / float(cover.cols * cover.rows);
            EXPECT_GT(share, 0.025f) << "in view";
            EXPECT_LT(share, 0.08f) << "not filling the view";
            for (const char* hud : {"RangeCanvas/Board", "RangeCanvas/Health", "RangeCanvas/Heart", "RangeCanvas/Crosshair"}) {
                const UiRect r = t->find(hud)->getComponent<RectTransform>()->screenRect();
                EXPECT_EQ(cover.count([&](Vec2 p) { return r.contains(p); }), 0) << "under " << hud;
            }
        }
    }
}

} // namespace
