/*
 * Checks generated geometry by measuring it, with no stored reference meshes: shapes are built
 * through MeshBuilder, then walked triangle by triangle for winding, normals and extents. One
 * helper holds the geometric rule, and the shape test runs it for each shape under each placement,
 * one of which is mirrored. The remaining tests cover sizes, appending one mesh to another, and
 * how a handle pool tells an old handle from a new one in the same slot.
 */
#include "platform/engine/render/HandlePool.h"
#include "platform/engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace rm {
namespace {

struct Shape {
    const char* name;
    std::function<void(MeshBuilder&, const Mat4&)> add;
};

// Each triangle's stored normal matches its winding (clockwise seen from the
// front) and points away from the centre of the convex shape; the faces
// close up (area-weighted normals sum to zero).
void expectClosedAndOutward(const Mesh& m, const Vec3& centre, const char* what) {
    ASSERT_FALSE(m.empty()) << what;
    Vec3 sum(0.0f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        // The cross product is twice the triangle's area long, so adding it before normalizing
        // gives the area weighting. A unit box lacking one side would leave a sum of length 2.
        Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        sum += cross;
        // A triangle of zero area normalizes to NaN, which fails both comparisons below.
        Vec3 n = glm::normalize(cross);
        EXPECT_GT(glm::dot(n, a.normal), 0.99f) << what << " triangle " << i / 3;
        Vec3 mid = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(n, mid - centre), 0.0f) << what << " triangle " << i / 3;
    }
    EXPECT_LT(glm::length(sum), 1e-3f) << what;
}

TEST(MeshBuilder, ShapesAreClosedWithOutwardFacesUnderAnyPlacement) {
    const Shape shapes[] = {
        {"box", [](MeshBuilder& b, const Mat4& m) { b.box(m, Rgba(1.0f)); }},
        {"cylinder", [](MeshBuilder& b, const Mat4& m) { b.cylinder(m, Rgba(1.0f), 9); }},
        {"tapered cylinder", [](MeshBuilder& b, const Mat4& m) { b.cylinder(m, Rgba(1.0f), 7, 0.4f); }},
        {"cone", [](MeshBuilder& b, const Mat4& m) { b.cone(m, Rgba(1.0f), 8); }},
        {"sphere", [](MeshBuilder& b, const Mat4& m) { b.sphere(m, Rgba(1.0f), 5, 9); }},
        {"capsule", [](MeshBuilder& b, const Mat4& m) { b.capsule(m, Rgba(1.0f), 0.3f, 1.6f, 8); }},
        {"wedge", [](MeshBuilder& b, const Mat4& m) { b.wedge(m, Rgba(1.0f)); }},
    };
    const Mat4 placements[] = {
        Mat4(1.0f),
        trs(Vec3(3, -2, 7), Vec3(20, 130, -35), Vec3(2.0f, 0.5f, 1.3f)),
        trs(Vec3(-1, 0, 2), Vec3(0, 45, 0), Vec3(-1.0f, 1.0f, 1.0f)),  // mirrored
    };
    for (const Shape& s : shapes)
        for (const Mat4& m : placements) {
            MeshBuilder b;
            s.add(b, m);
            MeshPtr mesh = b.build();
            // The outward check needs a point inside the shape, and the wedge takes one 0.2 below
            // its local origin. The point goes through the same matrix as the shape, so it stays
            // inside under scaling and mirroring.
            const Vec3 centre = Vec3(m * Vec4(0, s.name == std::string("wedge") ? -0.2f : 0.0f, 0, 1));
            expectClosedAndOutward(*mesh, centre, s.name);
        }
}

TEST(MeshBuilder, UnitShapesSpanOneMetreAndPlanesFaceUp) {
    MeshBuilder b;
    b.box(Mat4(1.0f), Rgba(1.0f));
    MeshPtr unit = b.build();
    const Bounds& box = unit->bounds();
    EXPECT_EQ(box.min, Vec3(-0.5f));
    EXPECT_EQ(box.max, Vec3(0.5f));
    b.plane(trs(Vec3(0, 2, 0), Vec3(0.0f), Vec3(10, 1, 10)), Rgba(1.0f), 4);
    MeshPtr plane = b.build();
    // Four divisions a side make 16 cells of two triangles, 32 in all. The builder has already
    // made the box, so 44 here would mean that build() had kept its 12 triangles.
    EXPECT_EQ(plane->triangleCount(), 4u * 4u * 2u);
    for (const Vertex& v : plane->vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(plane->bounds().max.x, 5.0f);
}

TEST(MeshBuilder, AppendingMovesTintsAndKeepsTheWinding) {
    MeshPtr unit = MeshBuilder::unitBox();
    Mesh m;
    m.append(*unit, trs(Vec3(10, 0, 0)), Rgba(0.5f, 1.0f, 1.0f, 1.0f));
    // Scaling x by -1 mirrors the box, which reverses its winding unless append turns the
    // triangles round; the loop below would then find normals opposing their faces.
    m.append(*unit, trs(Vec3(-10, 0, 0), Vec3(0.0f), Vec3(-1, 1, 1)));
    EXPECT_EQ(m.triangleCount(), 24u);
    EXPECT_FLOAT_EQ(m.bounds().max.x, 10.5f);
    EXPECT_FLOAT_EQ(m.bounds().min.x, -10.5f);
    EXPECT_NEAR(unpackColor(m.vertices[0].color).r, 0.5f, 1.0f / 255.0f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
    }
}

TEST(HandlePool, StaleHandlesAreCaughtEvenAfterTheSlotIsReused) {
    HandlePool<int> pool;
    uint32_t a = pool.create(1);
    EXPECT_TRUE(pool.valid(a));
    EXPECT_FALSE(pool.valid(0));
    EXPECT_TRUE(pool.destroy(a));
    EXPECT_FALSE(pool.destroy(a));
    uint32_t b = pool.create(2);
    EXPECT_EQ(b & HandlePool<int>::kIndexMask, a & HandlePool<int>::kIndexMask);  // same slot
    // The index bits are equal, so the difference has to lie outside kIndexMask. That is what lets
    // get(a) return null while b's entry occupies the slot.
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.get(a), nullptr);
    ASSERT_NE(pool.get(b), nullptr);
    EXPECT_EQ(*pool.get(b), 2);
    EXPECT_EQ(pool.size(), 1u);
}

} // namespace
} // namespace rm
