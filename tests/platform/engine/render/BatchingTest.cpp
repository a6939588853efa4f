/*
 * Places boxes in front of one camera, steps the engine and reads the recorded draw list to check
 * how renderers are grouped into draw calls. Static parts are expected to merge per material and
 * cell, moving ones to become instanced calls, and blended ones to follow the opaque. part() adds
 * a renderer and frame() steps once and returns the view, so scene changes must come before the
 * frame() that is meant to show them. The last two tests also count the meshes the device holds,
 * to see that geometry is released.
 */
#include "RenderFixture.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace rm {
namespace {

class Batching : public ::testing::Test, public RenderFixture {
protected:
    Camera* camera = nullptr;
    MaterialPtr wood = Material::make(Rgba(1.0f), SurfacePattern::Planks);
    MaterialPtr paint = Material::make(Rgba(1.0f));
    MaterialPtr rock = Material::make(Rgba(1.0f), SurfacePattern::RockStrata);

    void SetUp() override {
        GameObject* eye = object("Eye");
        // High up, behind the parts and tilted down, so the wide grids below fit into a 90-degree
        // view and culling does not upset the triangle counts.
        eye->transform().setPosition(Vec3(0, 60, -80));
        eye->transform().setEulerAngles(Vec3(35, 0, 0));
        camera = eye->addComponent<Camera>();
        camera->fieldOfView = 90.0f;
    }
    MeshRenderer* part(Vec3 at, MaterialPtr m, bool isStatic, MeshPtr mesh = MeshBuilder::unitBox()) {
        GameObject* o = object("Part");
        o->transform().setPosition(at);
        return o->addComponent<MeshRenderer>(std::move(mesh), std::move(m), isStatic);
    }
    // Each call advances the engine by one step. The view is dereferenced unchecked, so the camera
    // from SetUp must still be there and rendering.
    const ViewData& frame() {
        te.step();
        return *view(camera->handle());
    }
    static long long triangles(const ViewData& v) {
        long long t = 0;
        // Multiplying by the instance count makes the total independent of grouping: 50 boxes in
        // one instanced call and 50 boxes merged into one mesh both give 600.
        for (const DrawCommand& c : v.draws) t += (long long)c.triangles * c.instanceCount;
        return t;
    }
};

TEST_F(Batching, ThousandsOfStaticPartsOfThreeMaterialsCostAFewCallsPerCell) {
    const MaterialPtr materials[] = {wood, paint, rock};
    int n = 0;
    for (int z = 0; z < 30; ++z)
        for (int x = 0; x < 100; ++x, ++n) part(Vec3(float(x) - 50.0f, 0, float(z) * 3.0f - 40.0f), materials[n % 3], true);
    const ViewData& v = frame();
    // 100 m x 90 m spans at most 3 x 3 cells of 48 m: at most 27 merged calls for 3,000 parts.
    EXPECT_LE(v.draws.size(), 27u);
    // Different materials cannot share a merged call, so three materials need at least three.
    EXPECT_GE(v.draws.size(), 3u);
    for (const DrawCommand& c : v.draws) EXPECT_TRUE(c.batched);
    // A box has 6 faces of 2 triangles, so the 3,000 parts must add up to 36,000: nothing lost or
    // doubled by merging.
    EXPECT_EQ(triangles(v), 3000LL * 12);
    EXPECT_EQ(render->server().batchCount(), v.draws.size());
}

TEST_F(Batching, EditingAStaticPartRebuildsOnlyWhatItTouches) {
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 20; ++i) parts.push_back(part(Vec3(float(i), 0, 0), wood, true));
    EXPECT_EQ(triangles(frame()), 20 * 12);
    parts[3]->gameObject().setActive(false);
    EXPECT_EQ(triangles(frame()), 19 * 12);
    // Static parts are not followed every frame; refresh() takes a deliberate move.
    parts[4]->transform().setPosition(Vec3(0, 0, 400));
    frame();
    // The moved part still counts at its old place: unit boxes around z = 0 reach only 0.5. After
    // refresh() the bounds must reach about 400.5.
    EXPECT_LT(render->server().staticBounds().max.z, 1.0f);
    parts[4]->refresh();
    frame();
    EXPECT_GT(render->server().staticBounds().max.z, 399.0f);
}

TEST_F(Batching, MovingRenderersOfOneMeshAndMaterialDrawInstanced) {
    for (int i = 0; i < 50; ++i) part(Vec3(float(i % 10), 0, float(i / 10)), paint, false)->setTint(Rgba(float(i) / 50.0f, 0, 0, 1));
    for (int i = 0; i < 7; ++i) part(Vec3(float(i), 2, 0), wood, false);
    // Shares paint with the fifty boxes but not their mesh, so it needs a call of its own: the 1
    // in the sizes below.
    part(Vec3(0, 4, 0), paint, false, MeshBuilder::unitSphere());
    const ViewData& v = frame();
    ASSERT_EQ(v.draws.size(), 3u);
    std::vector<uint32_t> sizes;
    for (const DrawCommand& c : v.draws) sizes.push_back(c.instanceCount);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<uint32_t>{1, 7, 50}));
    // Each copy keeps its own tint.
    std::set<float> reds;
    for (const InstanceData& d : v.instances) reds.insert(d.tint.r);
    // The fifty boxes have reds from 0 to 0.98 in steps of 0.02. The other renderers may add
    // another value, hence at least 50.
    EXPECT_GE(reds.size(), 50u);
}

TEST_F(Batching, BlendedDrawsComeAfterOpaqueOnesFarthestFirst) {
    auto glass = Material::make(Rgba(1, 1, 1, 0.5f));
    glass->blend = BlendMode::Alpha;
    auto glass2 = Material::make(Rgba(1, 1, 1, 0.5f));
    glass2->blend = BlendMode::Alpha;
    // Added in neither the expected order nor its reverse, so insertion order cannot pass. Seen
    // from z = -80, the glass at 40 is farther than the one at 10 and must be drawn first.
    part(Vec3(0, 0, 10), glass, false);
    part(Vec3(0, 0, 0), wood, false);
    part(Vec3(0, 0, 40), glass2, false);
    const ViewData& v = frame();
    ASSERT_EQ(v.draws.size(), 3u);
    EXPECT_EQ(v.draws[0].material, wood.get());
    EXPECT_EQ(v.draws[1].material, glass2.get());
    EXPECT_EQ(v.draws[2].material, glass.get());
}

TEST_F(Batching, MeshesNobodyHoldsAreFreedOnTheDevice) {
    MeshBuilder b;
    b.box(Mat4(1.0f), Rgba(1.0f));
    // The test keeps no pointer to the built mesh, so destroying the renderer below can leave it
    // without holders.
    MeshRenderer* r = part(Vec3(0.0f), paint, false, b.build());
    frame();
    const size_t live = device->liveMeshes();
    te->destroy(&r->gameObject());
    frame();
    frame();
    EXPECT_EQ(device->liveMeshes(), live - 1);
}

// Level after level in one run: each brings its own materials and static
// parts and takes them away again. What the device holds while a level is
// up is the same every time, and nothing of a level outlives it.
TEST_F(Batching, ALevelsMergedGeometryLeavesWithItsLastPart) {
    frame();
    const size_t empty = device->liveMeshes();
    size_t whileUp = 0;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const MaterialPtr mine[] = {Material::make(Rgba(1.0f), SurfacePattern::Planks), Material::make(Rgba(0.5f))};
        // Watches the material without owning it, so the count at the end of the loop shows just
        // the real holders.
        std::weak_ptr<Material> kept = mine[0];
        std::vector<GameObject*> parts;
        for (int i = 0; i < 200; ++i)
            parts.push_back(&part(Vec3(float(i % 20) * 3.0f - 30.0f, 0, float(i / 20) * 3.0f - 20.0f), mine[i % 2], true)->gameObject());
        frame();
        EXPECT_GT(render->server().batchCount(), 0u);
        EXPECT_GT(device->liveMeshes(), empty);
        // The first level sets the figure; later levels must match it, so a mesh left behind by an
        // earlier one would show here.
        if (level == 0) whileUp = device->liveMeshes();
        EXPECT_EQ(device->liveMeshes(), whileUp);
        for (GameObject* o : parts) te->destroy(o);
        frame();
        frame();
        EXPECT_EQ(render->server().batchCount(), 0u);
        EXPECT_EQ(device->liveMeshes(), empty);
        parts.clear();
        // Only this loop's names hold its materials now.
        EXPECT_EQ(kept.use_count(), 1);
    }
}

} // namespace
} // namespace rm
