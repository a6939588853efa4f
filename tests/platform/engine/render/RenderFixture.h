#pragma once
// A headless engine with the null render device, for render component tests.

#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderSystem.h"

#include <memory>

namespace rm {

struct RenderFixture {
    TestEngine te;
    NullRenderDevice* device = nullptr;
    std::unique_ptr<RenderSystem> render;

    explicit RenderFixture(std::unique_ptr<NullRenderDevice> d = std::make_unique<NullRenderDevice>()) {
        device = d.get();
        render = std::make_unique<RenderSystem>(te.engine(), std::move(d));
        render->setScreenSize(1280, 720);
    }
    ~RenderFixture() { render.reset(); }

    GameObject* object(const char* name, GameObject* parent = nullptr) { return te->createObject(name, parent); }

    // Draw commands of the view of `camera` in the last frame (null when it was not drawn).
    const ViewData* view(uint32_t camera) const {
        for (const ViewData& v : device->views())
            if (v.camera == camera) return &v;
        return nullptr;
    }
    static size_t drawnInstances(const ViewData& v) {
        size_t n = 0;
        for (const DrawCommand& c : v.draws) n += c.instanceCount;
        return n;
    }
};

} // namespace rm
