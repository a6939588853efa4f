// The builder's own guard on sizes: geometry spread too far for its
// integers is refused before anything is allocated for it.
#include "platform/engine/nav/NavMeshBuilder.h"

#include <gtest/gtest.h>

namespace rm {
namespace {

TEST(NavMeshBuilderTest, FarFlungGeometryIsRefusedBeforeItIsSized)
{
    const NavBuildSettings s;
    struct Case {
        const char* name;
        glm::vec3 far;
        bool ok;
    };
    for (const Case& c : {Case{"a map of 100 m", {100.0f, 0.0f, 100.0f}, true},
                          Case{"one piece a thousand km out", {1e6f, 0.0f, 1e6f}, false},
                          Case{"past the cells a side holds", {4e5f, 0.0f, 0.0f}, false},
                          Case{"just past the tile columns", {2000.0f, 0.0f, 2000.0f}, false}}) {
        SCOPED_TRACE(c.name);
        NavMeshSource src;
        src.addBox({0.0f, -0.5f, 0.0f}, {20.0f, 0.5f, 20.0f});
        src.addBox(c.far, {1.0f, 1.0f, 1.0f});
        const NavStatus v = NavMeshBuilder::validate(src, s);
        EXPECT_EQ(bool(v), c.ok);
        if (!c.ok) {
            EXPECT_EQ(v.error, NavError::InvalidInput);
            EXPECT_EQ(NavMeshBuilder::build(src, s).status.error, NavError::InvalidInput);
        }
    }
}

} // namespace
} // namespace rm
