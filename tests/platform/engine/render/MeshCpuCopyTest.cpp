// A mesh that is only drawn gives its CPU copy back once a device that
// draws pixels holds it; what something else reads (a static batch's
// members, everything on the null device) stays.

#include "RenderFixture.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace rm {
namespace {

// A box of its own: the shared unit shapes must stay whole for the other
// tests of this process.
MeshPtr freshBox(const Vec3& at = Vec3(0.0f)) {
    MeshBuilder b;
    b.box(glm::translate(Mat4(1.0f), at), Rgba(1.0f));
    return b.build();
}

// The null device, but counted as one that draws: the server then treats
// its uploads as a GPU's.
struct DrawingDevice : NullRenderDevice {
    bool drawsPixels() const override { return true; }
};

class MeshCpuCopy : public ::testing::Test, public RenderFixture {
protected:
    Camera* camera = nullptr;
    MaterialPtr paint = Material::make(Rgba(1.0f));

    MeshCpuCopy() : RenderFixture(std::make_unique<DrawingDevice>()) {}
    void SetUp() override {
        GameObject* eye = object("Eye");
        eye->transform().setPosition(Vec3(0, 5, -20));
        camera = eye->addComponent<Camera>();
    }
    MeshRenderer* part(Vec3 at, MeshPtr mesh, bool isStatic) {
        GameObject* o = object("Part");
        o->transform().setPosition(at);
        return o->addComponent<MeshRenderer>(std::move(mesh), paint, isStatic);
    }
    const ViewData& frame() {
        te.step();
        return *view(camera->handle());
    }
    // Triangles the device holds for the draws of a frame.
    size_t held(const ViewData& v) const {
        size_t n = 0;
        for (const DrawCommand& c : v.draws) n += device->meshTriangles(c.mesh) * c.instanceCount;
        return n;
    }
};

TEST_F(MeshCpuCopy, AMovingMeshGoesToTheDeviceOnlyAndKeepsDrawingAndCulling) {
    MeshPtr box = freshBox();
    const Bounds bounds = box->bounds();
    MeshRenderer* r = part(Vec3(0.0f), box, false);
    const ViewData& first = frame();
    ASSERT_EQ(first.draws.size(), 1u);
    EXPECT_TRUE(box->cpuCopyReleased());
    EXPECT_TRUE(box->vertices.empty() && box->indices.empty());
    EXPECT_EQ(box->triangleCount(), 12u);
    EXPECT_EQ(box->bounds().min, bounds.min);
    EXPECT_EQ(box->bounds().max, bounds.max);
    EXPECT_EQ(held(first), 12u);
    const DeviceMesh id = first.draws[0].mesh;
    // It moves, draws from the same upload, and leaves the view by its bounds.
    r->transform().setPosition(Vec3(2, 0, 0));
    const ViewData& moved = frame();
    ASSERT_EQ(moved.draws.size(), 1u);
    EXPECT_EQ(moved.draws[0].mesh, id);
    EXPECT_EQ(moved.draws[0].triangles, 12u);
    r->transform().setPosition(Vec3(0, 0, -200));
    EXPECT_TRUE(frame().draws.empty());
}

TEST_F(MeshCpuCopy, AStaticPartsMeshStaysForItsBatchAndTheBatchRebuildsWhole) {
    MeshPtr shared = freshBox();
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 3; ++i) parts.push_back(part(Vec3(float(i) * 2.0f, 0, 0), shared, true));
    part(Vec3(0, 3, 0), shared, false);  // the same mesh drawn moving too
    const ViewData& v = frame();
    EXPECT_FALSE(shared->cpuCopyReleased());
    EXPECT_EQ(held(v), 4u * 12u);
    // One part leaves and comes back: the batch is merged again from its members.
    parts[1]->gameObject().setActive(false);
    EXPECT_EQ(held(frame()), 3u * 12u);
    parts[1]->gameObject().setActive(true);
    EXPECT_EQ(held(frame()), 4u * 12u);
}

TEST_F(MeshCpuCopy, AGivenBackMeshThatIsEditedUploadsItsNewTriangles) {
    MeshPtr mesh = freshBox();
    part(Vec3(0.0f), mesh, false);
    frame();
    ASSERT_TRUE(mesh->cpuCopyReleased());
    mesh->append(*freshBox());
    mesh->append(*freshBox(Vec3(1, 0, 0)));
    EXPECT_FALSE(mesh->cpuCopyReleased());
    EXPECT_EQ(held(frame()), 24u);
    EXPECT_TRUE(mesh->cpuCopyReleased());
    // A static part made with it now draws on its own: there is nothing to merge.
    part(Vec3(0, 0, 3), mesh, true);
    EXPECT_EQ(held(frame()), 48u);
}

TEST(MeshCpuCopyHeadless, OnTheNullDeviceEveryMeshKeepsItsCopy) {
    RenderFixture f;
    MeshPtr box = freshBox();
    GameObject* eye = f.object("Eye");
    eye->transform().setPosition(Vec3(0, 5, -20));
    eye->addComponent<Camera>();
    f.object("Part")->addComponent<MeshRenderer>(box, Material::make(Rgba(1.0f)), false);
    f.te.step();
    EXPECT_FALSE(box->cpuCopyReleased());
    EXPECT_EQ(box->vertices.size(), freshBox()->vertices.size());
}

} // namespace
} // namespace rm
