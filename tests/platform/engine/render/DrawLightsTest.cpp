#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderServer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rm {
namespace {

// The camera at the origin looking down +Z; boxes along the street, lamps
// beside some of them. Each draw names the lamps that reach it.
TEST(DrawLights, EachDrawCarriesOnlyTheLampsThatReachIt) {
    NullRenderDevice device;  // outlives the server, which frees its meshes there
    RenderServer server;
    server.createCamera();
    std::map<const Material*, std::string> names;
    auto box = [&](const char* name, Vec3 at, bool still) {
        InstanceDesc d;
        d.mesh = MeshBuilder::unitBox();
        d.material = Material::make(Rgba(1.0f));
        d.world = trs(at);
        d.isStatic = still;
        names[d.material.get()] = name;
        server.createInstance(d);
    };
    auto lamp = [&](Vec3 at, float range) {
        LightDesc l;
        l.position = at;
        l.range = range;
        l.intensity = 2.0f;
        server.createLight(l);
    };
    box("porch", {0, 0, 10}, false);
    box("trough", {4, 0, 12}, true);
    box("well", {0, 0, 40}, false);
    box("far shed", {2, 0, 90}, true);  // another batch cell
    lamp({1, 2, 10}, 5.0f);             // the porch's lamp, reaches the trough's corner too
    lamp({0, 2, 95}, 8.0f);             // by the far shed
    lamp({30, 2, 40}, 6.0f);            // nowhere near anything
    server.render(device, 640, 480);
    const ViewData& v = device.views()[0];
    ASSERT_EQ(v.pointLights.size(), 3u);
    // The lights come nearest first: the porch's lamp is bit 0.
    ASSERT_EQ(v.pointLights[0].position, Vec3(1, 2, 10));
    int farLamp = -1;
    for (size_t i = 0; i < v.pointLights.size(); ++i)
        if (v.pointLights[i].position == Vec3(0, 2, 95)) farLamp = int(i);
    ASSERT_GE(farLamp, 0);
    const std::map<std::string, uint32_t> want = {
        {"porch", 1u}, {"trough", 1u}, {"well", 0u}, {"far shed", 1u << farLamp}};
    ASSERT_EQ(v.draws.size(), want.size());
    for (const DrawCommand& c : v.draws) EXPECT_EQ(c.lights, want.at(names[c.material])) << names[c.material];
}

// Ten crates in one instanced call: the call is lit by whatever reaches
// any of them, and by nothing when the lamp stands away from them all.
TEST(DrawLights, AnInstancedCallTakesTheLampsOfAllItsInstances) {
    for (const float lampX : {9.0f, 60.0f}) {
        NullRenderDevice device;
        RenderServer server;
        server.createCamera();
        InstanceDesc d;
        d.mesh = MeshBuilder::unitBox();
        d.material = Material::make(Rgba(1.0f));
        for (int i = 0; i < 10; ++i) {
            d.world = trs(Vec3(float(i) * 2.0f - 9.0f, 0.0f, 20.0f));
            server.createInstance(d);
        }
        LightDesc l;
        l.position = Vec3(lampX, 1.0f, 20.0f);
        l.range = 3.0f;
        server.createLight(l);
        server.render(device, 640, 480);
        const ViewData& v = device.views()[0];
        ASSERT_EQ(v.draws.size(), 1u);
        EXPECT_EQ(v.draws[0].instanceCount, 10u);
        EXPECT_EQ(v.draws[0].lights, lampX < 30.0f ? 1u : 0u) << lampX;
    }
}

// Fog starts at a share of the far plane: a draw wholly nearer than that
// takes a program without fog, one reaching past it (or anything in a
// fogless view) keeps to what the view says.
TEST(DrawFog, OnlyDrawsReachingPastTheFogsStartAreFogged) {
    for (const bool fog : {true, false}) {
        NullRenderDevice device;
        RenderServer server;
        server.environment().fog = fog;
        server.environment().fogStartFraction = 0.25f;
        CameraDesc cam;
        cam.farPlane = 400.0f;  // fog from 100 m
        server.createCamera(cam);
        std::map<const Material*, std::string> names;
        auto box = [&](const char* name, Vec3 at, Vec3 size) {
            InstanceDesc d;
            d.mesh = MeshBuilder::unitBox();
            d.material = Material::make(Rgba(1.0f));
            d.world = trs(at, Vec3(0.0f), size);
            names[d.material.get()] = name;
            server.createInstance(d);
        };
        box("porch", {0, 0, 20}, Vec3(4.0f));
        box("store", {0, 0, 99}, Vec3(4.0f));      // its far side is past 100 m
        box("mesa", {0, 0, 300}, Vec3(60.0f));
        box("street", {0, 0, 50}, Vec3(8, 1, 80));  // near end at the eye, far end at 90 m
        server.render(device, 640, 480);
        const ViewData& v = device.views()[0];
        ASSERT_EQ(v.draws.size(), 4u);
        const std::map<std::string, bool> want = {{"porch", false}, {"store", true}, {"mesa", true}, {"street", false}};
        for (const DrawCommand& c : v.draws)
            EXPECT_EQ(c.fogged, fog && want.at(names[c.material])) << names[c.material] << " fog " << fog;
    }
}

} // namespace
} // namespace rm
