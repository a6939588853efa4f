#pragma once
// The world as the renderer keeps it, on handles: mesh instances, cameras,
// lights and particle clouds, plus the sky, fog and quality preset. It
// knows no GameObject; components (MeshRenderer, Camera, Light,
// ParticleSystem) adapt to it.
//
// Each frame it culls per camera (layer mask, per-layer cull distance or
// the far plane, frustum), merges static instances of one material into
// batches by 48 m cell, draws other instances of one mesh and material in
// one instanced call, picks the sun and the nearest point lights (and for
// each draw the ones that reach it), keeps the sun's shadow map over the
// first world camera's inner region, and hands the lists to a
// RenderDevice. World cameras end at the preset's draw distance, where the
// fog is full. Cameras marked overUi are drawn after the UI, in their own
// depth order.

#include "platform/engine/render/HandlePool.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/QualityPreset.h"
#include "platform/engine/render/RenderFrame.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rm {

class RenderDevice;

struct InstanceDesc {
    MeshPtr mesh;
    MaterialPtr material;
    Mat4 world{1.0f};
    Rgba tint{1.0f};
    int layer = 0;
    bool isStatic = false;  // merged into its cell's batch; moving it rebuilds the batch
    bool castShadows = true;
    bool visible = true;
};

struct CameraDesc {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    bool keepWidthUpright = false;  // see uprightFieldOfView
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;
    int depth = 0;  // lower draws first
    ClearFlags clear = ClearFlags::Skybox;
    Rgba background{0.2f, 0.2f, 0.25f, 1.0f};
    uint32_t cullingMask = 0xffffffffu;
    LayerDistances layerCullDistances{};  // 0 = the far plane
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    bool world = true;  // ends at the draw distance, fogged, focus of the shadow map
    bool overUi = false;  // drawn after the UI, straight onto the window
    bool enabled = true;
};

struct LightDesc {
    LightType type = LightType::Point;
    Vec3 position{0.0f};
    Vec3 direction{0.0f, -1.0f, 0.0f};  // directional: the way the light travels
    Vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    bool shadows = false;
    bool enabled = true;
};

struct Particle {
    Vec3 position{0.0f};
    float size = 0.1f;
    Rgba color{1.0f};
};

struct ParticleDesc {
    std::vector<Particle> particles;
    BlendMode blend = BlendMode::Alpha;
    int layer = 0;
    bool visible = true;
};

struct Environment {
    SkyData sky;
    Vec3 ambientSky{0.50f, 0.52f, 0.58f};
    Vec3 ambientGround{0.42f, 0.32f, 0.22f};
    bool fog = true;
    Vec3 fogColor{0.90f, 0.76f, 0.60f};
    float fogStartFraction = 0.25f;  // of the draw distance
};

class RenderServer {
public:
    using Handle = uint32_t;
    static constexpr float kBatchCell = 48.0f;
    // The sun's shadow map covers kShadowReach around the eye wherever it
    // stands in the map's inner region, kShadowSlack across: the map is
    // drawn again when the eye leaves that region, not at every step.
    static constexpr float kShadowReach = 44.0f;
    static constexpr float kShadowSlack = 14.0f;

    RenderServer();
    ~RenderServer();
    RenderServer(const RenderServer&) = delete;
    RenderServer& operator=(const RenderServer&) = delete;

    Handle createInstance(InstanceDesc desc);
    bool updateInstance(Handle h, InstanceDesc desc);
    bool setInstanceTransform(Handle h, const Mat4& world);
    bool setInstanceVisible(Handle h, bool visible);
    bool destroyInstance(Handle h);
    const InstanceDesc* instance(Handle h) const;
    size_t instanceCount() const { return m_instances.size(); }

    Handle createCamera(CameraDesc desc = {});
    bool updateCamera(Handle h, const CameraDesc& desc);
    bool destroyCamera(Handle h);
    const CameraDesc* camera(Handle h) const { return m_cameras.get(h); }
    size_t cameraCount() const { return m_cameras.size(); }

    Handle createLight(LightDesc desc = {});
    bool updateLight(Handle h, const LightDesc& desc);
    bool destroyLight(Handle h);
    size_t lightCount() const { return m_lights.size(); }

    Handle createParticles(ParticleDesc desc = {});
    ParticleDesc* particles(Handle h) { return m_particles.get(h); }
    bool destroyParticles(Handle h);

    Environment& environment() { return m_environment; }

    void setQuality(int index);
    int quality() const { return m_quality; }
    const QualityPreset& preset() const { return QualityPreset::at(m_quality); }

    // Draws one frame of `width` x `height` window pixels. `imagePasses`
    // runs the full-screen chain; `ui` is drawn over everything but the
    // overUi cameras, which come last.
    FrameStats render(RenderDevice& device, int width, int height,
                      const std::function<void(RenderDevice&)>& imagePasses = {}, const UiBatch* ui = nullptr);
    // Frees everything uploaded to the device (call before it goes).
    void releaseDevice();

    // Everything static that is visible, in world space.
    Bounds staticBounds() const;
    // The static batches that hold at least one visible part.
    size_t batchCount() const;
    // The world camera the frame was focused on last (0 when none).
    Handle lastWorldCamera() const { return m_lastWorldCamera; }
    // Where the shadow map is centred now (valid once a frame had shadows).
    Vec3 shadowCenter() const { return m_shadowCenter; }

private:
    struct BatchKey {
        const Material* material;
        int layer;
        int cx, cz;
        bool castShadows;
        bool operator<(const BatchKey& o) const;
    };
    struct Batch {
        BatchKey key{};
        MaterialPtr material;
        std::vector<Handle> members;
        MeshPtr merged;
        Bounds bounds;
        bool dirty = true;
    };
    struct InstanceSlot {
        InstanceDesc desc;
        Bounds bounds;  // world
        int batch = -1;
    };
    struct Upload {
        std::weak_ptr<Mesh> mesh;
        DeviceMesh id = 0;
        uint32_t version = 0;
    };

    HandlePool<InstanceSlot> m_instances;
    HandlePool<CameraDesc> m_cameras;
    HandlePool<LightDesc> m_lights;
    HandlePool<ParticleDesc> m_particles;
    std::vector<Batch> m_batches;
    std::map<BatchKey, int> m_batchIndex;
    std::vector<int> m_freeBatches;  // batches whose members all left, for reuse
    std::unordered_map<const Mesh*, Upload> m_uploads;
    std::vector<MeshPtr> m_particleMeshes;  // per view and blend
    MaterialPtr m_particleAlpha, m_particleAdditive;
    Environment m_environment;
    int m_quality = 2;
    RenderDevice* m_device = nullptr;
    Handle m_lastWorldCamera = 0;
    bool m_cameraDrawn = false;  // a camera has drawn since the device came
    // The shadow map's area and what was in it last frame.
    bool m_shadowAnchored = false, m_shadowMoved = false;
    Vec3 m_shadowCenter{0.0f}, m_shadowSun{0.0f};
    int m_shadowSize = 0;
    Mat4 m_shadowViewProj{1.0f};
    std::vector<DrawCommand> m_shadowDraws;
    std::vector<InstanceData> m_shadowInstances;
    std::vector<uint32_t> m_shadowVersions;
    uint64_t m_shadowRevision = 0, m_shadowStillRevision = 0;

    void place(Handle h, InstanceSlot& slot);
    void unplace(Handle h, InstanceSlot& slot);
    void rebuildBatches();
    // drawnOnly: nothing but the device reads the mesh (see Mesh::releaseCpuCopy).
    DeviceMesh upload(const MeshPtr& mesh, bool drawnOnly = false);
    void sweepUploads();
    void buildView(ViewData& view, const CameraDesc& cam, Handle handle, int width, int height, int viewIndex);
    // Only casters on layers a world camera shows: the first-person gun,
    // drawn by its own camera at the eye, throws no shadow the world shows,
    // and would draw the map again at every step and sway of the view.
    void buildShadow(ShadowView& shadow, const ViewData& focus, const LightDesc& sun, uint32_t layers);
    void placeShadow(const Vec3& eye, const Vec3& sunDirection, int size);
    void stampShadow(ShadowView& shadow, std::vector<uint32_t>& versions);
};

} // namespace rm
