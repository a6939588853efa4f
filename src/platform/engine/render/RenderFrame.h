#pragma once
// What the server hands a device for one frame: views of the world with
// their culled, batched draw lists, the sun's shadow view, and the 2D batch
// of the UI. Devices draw what they are given and decide nothing; the null
// device keeps these lists so tests can read what would have been drawn.

#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTypes.h"

#include <cstdint>
#include <vector>

namespace rm {

using DeviceMesh = uint32_t;     // 0 = none
using DeviceTexture = uint32_t;  // 0 = none (plain white)

struct DrawCommand {
    DeviceMesh mesh = 0;
    const Material* material = nullptr;
    uint32_t firstInstance = 0;  // into ViewData::instances
    uint32_t instanceCount = 1;
    uint32_t triangles = 0;      // per instance
    int layer = 0;
    bool batched = false;        // a merged static batch
    // Bit i: ViewData::pointLights[i] reaches this draw's bounds. A pixel
    // pays only for the lights that can touch it.
    uint32_t lights = 0;
    // Some of its bounds lie past the view's fog start. A draw wholly
    // nearer is drawn by a program without the fog's sums.
    bool fogged = true;
    // Its bounds meet the sun's shadow map. A draw wholly outside it reads
    // no shadow (every one of its pixels is in the open sun).
    bool shadowed = true;
    Bounds bounds;  // what it draws, in the world (unset: particles)
};

struct PointLightData {
    Vec3 position{0.0f};
    float range = 10.0f;
    Vec3 color{1.0f};  // colour x intensity
};

struct SkyData {
    Vec3 zenith{0.30f, 0.50f, 0.80f};
    Vec3 horizon{0.93f, 0.78f, 0.60f};
    Vec3 ground{0.55f, 0.42f, 0.30f};
    Vec3 sunColor{1.0f, 0.92f, 0.75f};
    float sunSize = 0.035f;  // radians across
};

struct ViewData {
    uint32_t camera = 0;  // the server's camera handle, for tests
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised x, y, w, h
    ClearFlags clear = ClearFlags::Skybox;
    Rgba clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    float nearPlane = 0.1f, farPlane = 1000.0f;
    // Drawn after the UI, onto the window: over the UI where it draws,
    // the UI showing through where it clears only depth.
    bool overUi = false;

    SkyData sky;
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 sunColor{0.0f};                    // colour x intensity; 0 = no sun
    Vec3 ambientSky{0.45f, 0.45f, 0.5f};
    Vec3 ambientGround{0.35f, 0.28f, 0.2f};
    std::vector<PointLightData> pointLights;  // at most kMaxPointLights

    bool fog = true;
    Vec3 fogColor{0.9f, 0.78f, 0.62f};
    float fogStart = 50.0f, fogEnd = 1000.0f;

    bool shadows = false;  // samples the frame's shadow map
    int shadowTaps = 4;    // compares per pixel: 1 or 4
    Mat4 shadowMatrix{1.0f};

    std::vector<DrawCommand> draws;  // opaque first, then blended
    std::vector<InstanceData> instances;

    static constexpr size_t kMaxPointLights = 8;
};

struct ShadowView {
    Mat4 viewProjection{1.0f};
    int size = 0;  // map size in texels; 0 = no shadows this frame
    // Moves on whenever the picture changes (the area, a caster, a mesh):
    // a device keeps the map it drew while this stays the same.
    uint64_t revision = 0;
    // The same for the merged static batches alone (the draws marked
    // batched, which come first): while it holds, only the rest move.
    uint64_t stillRevision = 0;
    std::vector<DrawCommand> draws;
    std::vector<InstanceData> instances;
};

struct FrameSetup {
    int width = 1;    // window pixels
    int height = 1;
    float renderScale = 1.0f;  // the world's share of the window resolution
    int msaa = 0;              // samples; 0 or 1 = off
    // False while no view draws the world (the splash's frames): the UI
    // then goes straight onto the window, with no target to make.
    bool world = true;
};

// The UI as quads in window pixels (origin bottom-left, y up).
struct UiVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    uint32_t color = 0xffffffffu;
};

struct UiCommand {
    DeviceTexture texture = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool alphaTexture = false;  // the texture's red channel is coverage (glyphs)
};

struct UiBatch {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiCommand> commands;
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

struct FrameStats {
    int drawCalls = 0;     // world, shadow, sky, passes and UI together
    int worldDrawCalls = 0;
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    long long triangles = 0;
    int views = 0;
};

} // namespace rm
