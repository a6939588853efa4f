/*
 * Keeps instances, cameras, lights and particles behind handles and turns them, once per render
 * call, into culled and sorted draw lists for a RenderDevice. Static instances are merged into
 * batches; adding, changing or removing one only marks its batch dirty, and render rebuilds dirty
 * batches before it builds the views. The sun's shadow list is then built around the first world
 * camera, and the device gets its calls in a fixed order. Meshes are sent when first drawn,
 * through an upload table tied to one device at a time. Views are made afresh in each frame, while
 * batches, uploads, particle meshes and the shadow area carry over.
 */
#include "platform/engine/render/RenderServer.h"
#include "platform/engine/render/RenderDevice.h"
#include "platform/engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace rm {
namespace {

// A null material counts as opaque.
bool blended(const Material* m) { return m && m->blend != BlendMode::Opaque; }

// A thing this wide for its distance (half-diagonal over distance, about
// six degrees across) is scenery, drawn to the horizon at every preset.
constexpr float kSceneryShare = 0.1f;

// A layer distance of zero or less means the layer has no limit of its own. The far plane caps a
// larger one: 900 with a far plane of 700 gives 700. The mask keeps the index within 32 layers.
float cullDistance(const CameraDesc& cam, int layer, float farPlane) {
    float d = cam.layerCullDistances[size_t(layer & 31)];
    return d > 0.0f ? std::min(d, farPlane) : farPlane;
}

} // namespace

// Two instances share a batch only if all these fields are equal, so whatever must not be mixed in
// one merged draw has to be compared here.
bool RenderServer::BatchKey::operator<(const BatchKey& o) const {
    return std::tie(material, layer, cx, cz, castShadows) < std::tie(o.material, o.layer, o.cx, o.cz, o.castShadows);
}

// Particle draws carry empty bounds and so get no light mask, which fits an unlit shader.
RenderServer::RenderServer() {
    m_particleAlpha = Material::make(Rgba(1.0f));
    m_particleAlpha->shader = MaterialShader::Unlit;
    m_particleAlpha->blend = BlendMode::Alpha;
    m_particleAlpha->castShadows = false;
    m_particleAlpha->name = "particles (alpha)";
    m_particleAdditive = Material::make(Rgba(1.0f));
    m_particleAdditive->shader = MaterialShader::Unlit;
    m_particleAdditive->blend = BlendMode::Additive;
    m_particleAdditive->castShadows = false;
    m_particleAdditive->name = "particles (additive)";
}

// Destroys meshes on the device last rendered with, so that device must still exist unless
// releaseDevice was called before.
RenderServer::~RenderServer() { releaseDevice(); }

// --- Instances ---

void RenderServer::place(Handle h, InstanceSlot& slot) {
    // Sets the slot's bounds and adds a static instance to the batch for its cell. One that
    // returns early keeps batch -1 and is drawn through the groups in buildView and buildShadow.
    // The instance must not be in a batch already, or it would be merged twice; updateInstance
    // calls unplace first.
    const InstanceDesc& d = slot.desc;
    slot.bounds = d.mesh ? d.mesh->bounds().transformed(d.world) : Bounds{};
    slot.batch = -1;
    // A mesh already given back cannot be merged: it draws on its own.
    if (!d.isStatic || !d.mesh || !d.material || d.mesh->cpuCopyReleased()) return;
    d.mesh->keepCpuCopy();  // the batch is rebuilt from it
    Vec3 c = slot.bounds.valid() ? slot.bounds.center() : Vec3(d.world[3]);
    // The grid in x and z keeps a batch local enough to be culled by itself. floor keeps the cells
    // equally wide across zero: 0.4 cells below it gives -1 and 0.4 above gives 0, where a plain
    // cast would put both in 0.
    BatchKey key{d.material.get(), d.layer, int(std::floor(c.x / kBatchCell)), int(std::floor(c.z / kBatchCell)),
                 d.castShadows && d.material->castShadows};
    auto it = m_batchIndex.find(key);
    int index;
    if (it == m_batchIndex.end()) {
        if (!m_freeBatches.empty()) {
            index = m_freeBatches.back();
            m_freeBatches.pop_back();
        } else {
            index = int(m_batches.size());
            m_batches.push_back({});
        }
        Batch& fresh = m_batches[size_t(index)];
        fresh = Batch{};
        fresh.key = key;
        // The key holds only the bare pointer. Holding the material here keeps that address from
        // passing to another material while the batch exists.
        fresh.material = d.material;
        fresh.merged = std::make_shared<Mesh>();
        m_batchIndex.emplace(key, index);
    } else {
        index = it->second;
    }
    Batch& b = m_batches[size_t(index)];
    b.members.push_back(h);
    b.dirty = true;
    slot.batch = index;
}

void RenderServer::unplace(Handle h, InstanceSlot& slot) {
    if (slot.batch < 0) return;
    Batch& b = m_batches[size_t(slot.batch)];
    b.members.erase(std::remove(b.members.begin(), b.members.end(), h), b.members.end());
    b.dirty = true;
    if (b.members.empty()) {
        // Its last member left (a level unloading): the merged geometry, its
        // upload and the material go with it, not one level after another.
        m_batchIndex.erase(b.key);
        // The index entry goes first because this reset wipes the key it is found by. The place
        // itself stays in the list, since other instances hold positions in it, and place takes it
        // again from the free list. Its null merged mesh makes the loops over batches skip it.
        b = Batch{};
        b.dirty = false;
        m_freeBatches.push_back(slot.batch);
    }
    slot.batch = -1;
}

RenderServer::Handle RenderServer::createInstance(InstanceDesc desc) {
    Handle h = m_instances.create(InstanceSlot{std::move(desc), {}, -1});
    place(h, *m_instances.get(h));
    return h;
}

bool RenderServer::updateInstance(Handle h, InstanceDesc desc) {
    InstanceSlot* s = m_instances.get(h);
    if (!s) return false;
    // The slot leaves its old batch before the description changes, then joins the one that fits
    // the new cell, material or layer. Both are rebuilt at the next render.
    unplace(h, *s);
    s->desc = std::move(desc);
    place(h, *s);
    return true;
}

bool RenderServer::setInstanceTransform(Handle h, const Mat4& world) {
    InstanceSlot* s = m_instances.get(h);
    if (!s) return false;
    // A caller that sends the same matrix in every frame does not make a batch dirty.
    if (s->desc.world == world) return true;
    // A static instance's vertices are baked into its batch with the old matrix, and its cell may
    // change, so it has to be placed anew.
    if (s->desc.isStatic) {
        InstanceDesc d = s->desc;
        d.world = world;
        return updateInstance(h, std::move(d));
    }
    s->desc.world = world;
    // Culling reads the stored bounds, so they must follow the matrix.
    s->bounds = s->desc.mesh ? s->desc.mesh->bounds().transformed(world) : Bounds{};
    return true;
}

bool RenderServer::setInstanceVisible(Handle h, bool visible) {
    InstanceSlot* s = m_instances.get(h);
    if (!s) return false;
    if (s->desc.visible == visible) return true;
    s->desc.visible = visible;
    // A hidden static instance stays a member and is left out by the rebuild. Outside a batch
    // nothing more is needed, as the frame reads the flag itself.
    if (s->batch >= 0) m_batches[size_t(s->batch)].dirty = true;
    return true;
}

bool RenderServer::destroyInstance(Handle h) {
    InstanceSlot* s = m_instances.get(h);
    if (!s) return false;
    // The batch must lose the handle before the slot is given up.
    unplace(h, *s);
    return m_instances.destroy(h);
}

const InstanceDesc* RenderServer::instance(Handle h) const {
    const InstanceSlot* s = m_instances.get(h);
    return s ? &s->desc : nullptr;
}

// --- Cameras, lights, particles ---

RenderServer::Handle RenderServer::createCamera(CameraDesc desc) { return m_cameras.create(desc); }
bool RenderServer::updateCamera(Handle h, const CameraDesc& desc) {
    CameraDesc* c = m_cameras.get(h);
    if (!c) return false;
    *c = desc;
    return true;
}
bool RenderServer::destroyCamera(Handle h) { return m_cameras.destroy(h); }

RenderServer::Handle RenderServer::createLight(LightDesc desc) { return m_lights.create(desc); }
bool RenderServer::updateLight(Handle h, const LightDesc& desc) {
    LightDesc* l = m_lights.get(h);
    if (!l) return false;
    *l = desc;
    return true;
}
bool RenderServer::destroyLight(Handle h) { return m_lights.destroy(h); }

RenderServer::Handle RenderServer::createParticles(ParticleDesc desc) { return m_particles.create(std::move(desc)); }
bool RenderServer::destroyParticles(Handle h) { return m_particles.destroy(h); }

void RenderServer::setQuality(int index) { m_quality = QualityPreset::clampIndex(index); }

size_t RenderServer::batchCount() const {
    size_t n = 0;
    // Counts what the last rebuild left: a freed place has no merged mesh, and a batch with all
    // its members hidden, or not yet rebuilt for the first time, has an empty one.
    for (const Batch& b : m_batches)
        if (b.merged && !b.merged->empty()) ++n;
    return n;
}

Bounds RenderServer::staticBounds() const {
    Bounds out;
    m_instances.forEach([&](Handle, const InstanceSlot& s) {
        if (s.desc.isStatic && s.desc.visible) out.expand(s.bounds);
    });
    return out;
}

// --- Uploads ---

DeviceMesh RenderServer::upload(const MeshPtr& mesh, bool drawnOnly) {
    // Returns the device's id for a mesh, sending it on first use and again when its version
    // differs. 0 means there is nothing to draw with. The table is keyed by address, so the weak
    // reference beside each id is what tells a living mesh from a freed one.
    if (!mesh || mesh->empty() || !m_device) return 0;
    auto it = m_uploads.find(mesh.get());
    if (it != m_uploads.end() && it->second.mesh.expired()) {
        // A new mesh at a freed one's address.
        m_device->destroyMesh(it->second.id);
        m_uploads.erase(it);
        it = m_uploads.end();
    }
    if (it == m_uploads.end()) {
        if (mesh->cpuCopyReleased()) {
            // Given back to a device since gone: nothing left to send.
            Log::once(LogLevel::Warning, "render.released-mesh", "a mesh given back after its upload was asked for again");
            return 0;
        }
        it = m_uploads.emplace(mesh.get(), Upload{mesh, m_device->createMesh(*mesh), mesh->version()}).first;
    } else if (it->second.version != mesh->version()) {
        // The id stays the same, so draw commands already built with it still hold.
        m_device->updateMesh(it->second.id, *mesh);
        it->second.version = mesh->version();
    }
    // The device's copy is the only one a mesh that is only drawn needs;
    // the null device keeps them all for the tests and headless runs.
    if (drawnOnly && m_device->drawsPixels()) mesh->releaseCpuCopy();
    return it->second.id;
}

void RenderServer::sweepUploads() {
    // The table does not keep meshes alive, so one dropped by its owners is noticed here, at the
    // start of a render, and its device copy is freed.
    for (auto it = m_uploads.begin(); it != m_uploads.end();) {
        if (it->second.mesh.expired()) {
            if (m_device) m_device->destroyMesh(it->second.id);
            it = m_uploads.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderServer::releaseDevice() {
    if (m_device)
        for (auto& [mesh, u] : m_uploads) m_device->destroyMesh(u.id);
    // With the table empty, the next device gets each mesh when it is first drawn there. A mesh
    // whose CPU copy was released cannot be sent again, and upload returns 0 for it.
    m_uploads.clear();
    m_device = nullptr;
}

void RenderServer::rebuildBatches() {
    for (Batch& b : m_batches) {
        // Matrix and tint are baked into the merged vertices, which is why batch draws use an
        // identity matrix and a white tint. Several changes to one batch between frames cost a
        // single rebuild.
        if (!b.dirty || !b.merged) continue;
        b.dirty = false;
        b.merged->clear();
        for (Handle h : b.members) {
            const InstanceSlot* s = m_instances.get(h);
            if (!s || !s->desc.visible || !s->desc.mesh) continue;
            b.merged->append(*s->desc.mesh, s->desc.world, s->desc.tint);
        }
        b.bounds = b.merged->bounds();
    }
}

// --- Frame ---

void RenderServer::buildView(ViewData& view, const CameraDesc& cam, Handle handle, int width, int height, int viewIndex) {
    // Gathers candidate draws with their depths and bounds in parallel lists, then picks the
    // lights, marks each draw and sorts. The lists must grow together, since later steps index
    // them by the same i. Expects a fresh ViewData, because instances and point lights are
    // appended without clearing.
    const QualityPreset& q = preset();
    view.camera = handle;
    view.eye = cam.position;
    view.viewport = cam.viewport;
    view.clear = cam.clear;
    view.overUi = cam.overUi;
    view.clearColor = cam.background;
    view.nearPlane = std::max(cam.nearPlane, 0.01f);
    // Every preset sees to the same horizon under the same fog; what a
    // cheaper preset gives up is the small things far away (see inView).
    const float horizon = QualityPreset::at(QualityPreset::count() - 1).drawDistance;
    // A world camera with a far plane of 1000 sees to 700, Ultra's distance, on each preset, while
    // detailReach on Low is 180. Other cameras keep their own far plane. The outer max leaves some
    // depth between the two planes for the projection.
    view.farPlane = std::max(cam.world ? std::min(cam.farPlane, horizon) : cam.farPlane, view.nearPlane + 0.1f);
    const float detailReach = cam.world ? std::min(view.farPlane, q.drawDistance) : view.farPlane;
    // The viewport is a share of the window: half the width of 1920 by 1080 gives 960 / 1080,
    // about 0.89. The floor of 1 prevents a division by zero.
    float aspect = (cam.viewport.z * float(width)) / std::max(cam.viewport.w * float(height), 1.0f);
    view.view = viewMatrix(cam.position, cam.rotation);
    const float fov = cam.keepWidthUpright ? uprightFieldOfView(cam.fieldOfView, aspect) : cam.fieldOfView;
    view.projection = perspective(fov, aspect, view.nearPlane, view.farPlane);
    view.sky = m_environment.sky;
    view.ambientSky = m_environment.ambientSky;
    view.ambientGround = m_environment.ambientGround;
    view.fog = m_environment.fog && cam.world;
    view.fogColor = m_environment.fogColor;
    view.fogEnd = view.farPlane;
    view.fogStart = view.farPlane * m_environment.fogStartFraction;

    const Frustum frustum = Frustum::fromMatrix(view.projection * view.view);
    auto inView = [&](const Bounds& b, int layer) {
        if (!(cam.cullingMask & (1u << uint32_t(layer & 31)))) return false;
        const float d = b.distanceTo(cam.position);
        if (d > cullDistance(cam, layer, view.farPlane)) return false;
        // Past the preset's draw distance only scenery stays: things wide
        // enough to matter on the horizon (mesas, the plain), not props.
        if (d > detailReach && glm::length(b.extents()) < d * kSceneryShare) return false;
        return frustum.intersects(b);
    };

    std::vector<DrawCommand> opaque, blend;
    std::vector<float> opaqueDepth, blendDepth;
    std::vector<Bounds> opaqueBounds, blendBounds;
    for (const Batch& b : m_batches) {
        if (!b.merged || b.merged->empty() || !inView(b.bounds, b.key.layer)) continue;
        DrawCommand c;
        c.mesh = upload(b.merged, true);
        c.material = b.material.get();
        c.firstInstance = uint32_t(view.instances.size());
        c.instanceCount = 1;
        c.triangles = uint32_t(b.merged->triangleCount());
        c.layer = b.key.layer;
        c.batched = true;
        view.instances.push_back({Mat4(1.0f), Rgba(1.0f)});
        (blended(c.material) ? blend : opaque).push_back(c);
        if (blended(c.material)) blendDepth.push_back(glm::distance(b.bounds.center(), cam.position));
        else opaqueDepth.push_back(b.bounds.distanceTo(cam.position));
        (blended(c.material) ? blendBounds : opaqueBounds).push_back(b.bounds);
    }

    // Everything else, grouped by mesh and material for instanced calls.
    struct Group {
        // Null until the first member arrives, since the map's operator[] value-initialises a new
        // Group.
        const InstanceSlot* first;
        std::vector<InstanceData> items;
        float nearest = 1e30f;
        Bounds bounds;
    };
    std::map<std::pair<const Mesh*, const Material*>, Group> groups;
    m_instances.forEach([&](Handle, const InstanceSlot& s) {
        if (s.batch >= 0 || !s.desc.visible || !s.desc.mesh || !s.desc.material || s.desc.mesh->empty()) return;
        if (!inView(s.bounds, s.desc.layer)) return;
        // Members pass the layer and distance tests one by one, so a group may mix layers; its
        // command reports the first member's.
        Group& g = groups[{s.desc.mesh.get(), s.desc.material.get()}];
        if (!g.first) g.first = &s;
        g.items.push_back({s.desc.world, s.desc.tint});
        g.nearest = std::min(g.nearest, s.bounds.distanceTo(cam.position));
        g.bounds.expand(s.bounds);
    });
    for (auto& [key, g] : groups) {
        DrawCommand c;
        c.mesh = upload(g.first->desc.mesh, true);
        c.material = key.second;
        // Read before the insert below, so it points at the group's first entry: with 5 instances
        // listed and 3 in the group, the draw covers entries 5 to 7.
        c.firstInstance = uint32_t(view.instances.size());
        c.instanceCount = uint32_t(g.items.size());
        c.triangles = uint32_t(key.first->triangleCount());
        c.layer = g.first->desc.layer;
        view.instances.insert(view.instances.end(), g.items.begin(), g.items.end());
        (blended(c.material) ? blend : opaque).push_back(c);
        (blended(c.material) ? blendDepth : opaqueDepth).push_back(g.nearest);
        (blended(c.material) ? blendBounds : opaqueBounds).push_back(g.bounds);
    }

    // Particles: camera-facing soft hexagons, one mesh per blend mode.
    const Vec3 right = cam.rotation * kRight, up = cam.rotation * kUp;
    // One budget serves the whole view, and alpha particles take from it first. On Low, 200 alpha
    // particles within reach leave 50 of the 250 for additive ones.
    int budget = q.particleBudget;
    for (int mode = 0; mode < 2; ++mode) {
        // View 1 uses slots 2 and 3. The hexagons face one camera, and all views are built before
        // the device draws the first, so a shared mesh would hold only the last view's particles.
        size_t slot = size_t(viewIndex * 2 + mode);
        if (m_particleMeshes.size() <= slot) m_particleMeshes.resize(slot + 1);
        if (!m_particleMeshes[slot]) m_particleMeshes[slot] = std::make_shared<Mesh>();
        Mesh& mesh = *m_particleMeshes[slot];
        mesh.vertices.clear();
        mesh.indices.clear();
        const BlendMode want = mode == 0 ? BlendMode::Alpha : BlendMode::Additive;
        m_particles.forEach([&](Handle, const ParticleDesc& p) {
            if (!p.visible || p.blend != want || !(cam.cullingMask & (1u << uint32_t(p.layer & 31)))) return;
            const float reach = cullDistance(cam, p.layer, detailReach);
            for (const Particle& part : p.particles) {
                if (budget <= 0) return;
                if (glm::distance(part.position, cam.position) > reach) continue;
                --budget;
                const uint32_t base = uint32_t(mesh.vertices.size());
                // The hexagon fades towards its rim. An additive rim is black and has nothing to
                // add; an alpha rim keeps the particle's colour at zero alpha, so the edge does
                // not darken.
                const Rgba rim = want == BlendMode::Additive ? Rgba(0, 0, 0, 0) : Rgba(Vec3(part.color), 0.0f);
                mesh.vertices.push_back({part.position, -(cam.rotation * kForward), packColor(part.color)});
                // Each particle has seven vertices: the centre at base and six rim points 60
                // degrees apart. In the last triangle (i + 1) % 6 wraps to 0, which gives base,
                // base + 1, base + 6.
                for (int i = 0; i < 6; ++i) {
                    float a = float(i) * 1.0471976f;
                    Vec3 p3 = part.position + (right * std::cos(a) + up * std::sin(a)) * part.size;
                    mesh.vertices.push_back({p3, -(cam.rotation * kForward), packColor(rim)});
                }
                for (uint32_t i = 0; i < 6; ++i)
                    mesh.indices.insert(mesh.indices.end(), {base, base + 1 + (i + 1) % 6, base + 1 + i});
            }
        });
        mesh.touch();
        if (mesh.empty()) continue;
        DrawCommand c;
        // Not marked as drawn only, so this call leaves the CPU copy in place for the next frame
        // to refill.
        c.mesh = upload(m_particleMeshes[slot]);
        c.material = mode == 0 ? m_particleAlpha.get() : m_particleAdditive.get();
        c.firstInstance = uint32_t(view.instances.size());
        c.triangles = uint32_t(mesh.triangleCount());
        view.instances.push_back({Mat4(1.0f), Rgba(1.0f)});
        blend.push_back(c);
        // Distances are not negative, so the far-to-near sort puts -1 after them, and its
        // stability keeps alpha ahead of additive.
        blendDepth.push_back(-1.0f);  // drawn last
        blendBounds.push_back(Bounds{});  // unlit: no lights
    }

    // Lights.
    std::vector<std::pair<float, PointLightData>> points;
    m_lights.forEach([&](Handle, const LightDesc& l) {
        if (!l.enabled || l.type != LightType::Point || l.intensity <= 0.0f) return;
        // Distance to the edge of the light's reach, negative when the eye is inside it. A light
        // 30 away with range 25 scores 5 and ranks before one 10 away with range 2, which scores
        // 8.
        float d = glm::distance(l.position, cam.position) - l.range;
        if (d > detailReach) return;
        points.push_back({d, {l.position, std::max(l.range, 0.01f), l.color * l.intensity}});
    });
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The list is cut before the masks are made, because bit i of a draw's mask stands for entry i
    // here.
    for (size_t i = 0; i < points.size() && i < ViewData::kMaxPointLights; ++i) view.pointLights.push_back(points[i].second);

    // Each draw gets the lights whose reach meets its bounds.
    auto reached = [&](const Bounds& b) {
        // A draw reached by lights 0 and 2 gets 1 + 4 = 5.
        uint32_t mask = 0;
        if (!b.valid()) return mask;
        for (size_t i = 0; i < view.pointLights.size(); ++i)
            if (b.distanceTo(view.pointLights[i].position) < view.pointLights[i].range) mask |= 1u << i;
        return mask;
    };
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i].lights = reached(opaqueBounds[i]);
    for (size_t i = 0; i < blend.size(); ++i) blend[i].lights = reached(blendBounds[i]);

    // A draw wholly nearer than the fog's start takes none of it (particles,
    // without bounds, are counted as fogged).
    auto fogged = [&](const Bounds& b) {
        if (!view.fog) return false;
        if (!b.valid()) return true;
        // The larger offset on each axis gives the box's farthest corner. With offsets of 30, 0
        // and 40 the length is 50, which does not pass a fog start of 50, so the draw counts as
        // unfogged.
        const Vec3 farthest = glm::max(glm::abs(b.min - cam.position), glm::abs(b.max - cam.position));
        return glm::length(farthest) > view.fogStart;
    };
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i].fogged = fogged(opaqueBounds[i]), opaque[i].bounds = opaqueBounds[i];
    for (size_t i = 0; i < blend.size(); ++i) blend[i].fogged = fogged(blendBounds[i]), blend[i].bounds = blendBounds[i];

    // Opaque: near to far, so the depth test spares the hidden pixels their
    // shading (what a software rasteriser spends its frame on).
    std::vector<size_t> near(opaque.size());
    // Indices are sorted instead of commands, so the depth list still matches while the sort runs.
    for (size_t i = 0; i < near.size(); ++i) near[i] = i;
    std::stable_sort(near.begin(), near.end(), [&](size_t a, size_t b) { return opaqueDepth[a] < opaqueDepth[b]; });
    // Blended: far to near.
    std::vector<size_t> order(blend.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return blendDepth[a] > blendDepth[b]; });
    view.draws.clear();
    for (size_t i : near) view.draws.push_back(opaque[i]);
    // Blended draws must follow the opaque ones, since they mix with the colour already behind
    // them.
    for (size_t i : order) view.draws.push_back(blend[i]);
}

// The area moves only when the eye leaves its inner region (or the sun
// turns, or the map's size changes); its centre sits on whole texels of
// the sun's view, so a recentred map draws the same edges as before.
void RenderServer::placeShadow(const Vec3& eye, const Vec3& sunDirection, int size) {
    // The radius is the sum of both distances, so while the eye is within kShadowSlack of the
    // centre, everything within kShadowReach of the eye is still covered. The size must be above
    // zero, as the texel is divided by it; render checks this.
    const float radius = kShadowReach + kShadowSlack;
    const Vec3 dir = glm::normalize(sunDirection);
    const bool stays = m_shadowAnchored && size == m_shadowSize && dir == m_shadowSun &&
                       glm::distance(eye, m_shadowCenter) <= kShadowSlack;
    if (stays) return;
    // A look-at matrix needs an up vector that is not parallel to its direction, which kUp would
    // be under a nearly vertical sun.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? kForward : kUp;
    // Texel steps measured in a view through the world's origin, so they
    // line up wherever the centre lands.
    const Mat4 axes = glm::lookAtLH(Vec3(0.0f), dir, up);
    const float texel = 2.0f * radius / float(size);
    Vec3 local = Vec3(axes * Vec4(eye, 1.0f));
    // With a texel of 0.1, 3.27 becomes 3.3. Depth along the light is not rounded, as it does not
    // shift edges across the map.
    local.x = std::round(local.x / texel) * texel;
    local.y = std::round(local.y / texel) * texel;
    const Vec3 center = Vec3(glm::inverse(axes) * Vec4(local, 1.0f));
    // The viewpoint lies 200 units towards the sun, so the planes at 1 and 400 take in casters
    // from 199 units before the centre to 200 behind it.
    const Mat4 lightView = glm::lookAtLH(center - dir * 200.0f, center, up);
    const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 400.0f);
    m_shadowViewProj = proj * lightView;
    m_shadowCenter = center;
    m_shadowSun = dir;
    m_shadowSize = size;
    m_shadowAnchored = true;
    // Makes stampShadow advance both revisions, since unchanged draws still look different through
    // a moved area.
    m_shadowMoved = true;
}

// A new revision when anything the map shows differs from last frame's,
// and a new still revision when the static batches among it do.
void RenderServer::stampShadow(ShadowView& shadow, std::vector<uint32_t>& versions) {
    auto sameDraw = [](const DrawCommand& a, const DrawCommand& b) {
        return a.mesh == b.mesh && a.firstInstance == b.firstInstance && a.instanceCount == b.instanceCount &&
               a.batched == b.batched;
    };
    auto stillCount = [](const std::vector<DrawCommand>& draws) {
        size_t n = 0;
        while (n < draws.size() && draws[n].batched) ++n;
        return n;
    };
    // buildShadow lists batches first, so the batched draws form a prefix, and versions has one
    // entry for each draw in the same order.
    const size_t still = stillCount(shadow.draws);
    // The size checks keep std::equal within both lists. A batch's instance is always an identity
    // matrix and white, so the static part needs no comparison of instance data.
    bool stillSame = m_shadowStillRevision > 0 && !m_shadowMoved && still == stillCount(m_shadowDraws) &&
                     versions.size() >= still && m_shadowVersions.size() >= still &&
                     std::equal(versions.begin(), versions.begin() + long(still), m_shadowVersions.begin());
    for (size_t i = 0; stillSame && i < still; ++i) stillSame = sameDraw(shadow.draws[i], m_shadowDraws[i]);
    // A caster that only moved changes just the instance bytes, so revision advances and
    // stillRevision holds. Sizes are compared first and the tests stop at the first failure, which
    // keeps the loop and memcmp inside last frame's lists.
    bool same = stillSame && m_shadowRevision > 0 && versions == m_shadowVersions &&
                shadow.draws.size() == m_shadowDraws.size() && shadow.instances.size() == m_shadowInstances.size();
    for (size_t i = still; same && i < shadow.draws.size(); ++i) same = sameDraw(shadow.draws[i], m_shadowDraws[i]);
    same = same && (shadow.instances.empty() || std::memcmp(shadow.instances.data(), m_shadowInstances.data(),
                                                            shadow.instances.size() * sizeof(InstanceData)) == 0);
    if (!stillSame) m_shadowStillRevision++;
    if (!same) {
        m_shadowRevision++;
        m_shadowDraws = shadow.draws;
        m_shadowInstances = shadow.instances;
        m_shadowVersions.swap(versions);
    }
    m_shadowMoved = false;
    shadow.revision = m_shadowRevision;
    shadow.stillRevision = m_shadowStillRevision;
}

void RenderServer::buildShadow(ShadowView& shadow, const ViewData& focus, const LightDesc& sun, uint32_t layers) {
    auto shown = [layers](int layer) { return (layers & (1u << uint32_t(layer & 31))) != 0; };
    const int size = preset().shadowMapSize;
    // Must come before the culling below, whose frustum is taken from the matrix this leaves
    // behind.
    placeShadow(focus.eye, sun.direction, size);
    shadow.viewProjection = m_shadowViewProj;
    shadow.size = size;
    std::vector<uint32_t> versions;  // of each draw's mesh: an edited mesh draws the map again
    const Frustum frustum = Frustum::fromMatrix(shadow.viewProjection);
    for (const Batch& b : m_batches) {
        if (!b.merged || b.merged->empty() || !b.key.castShadows || !shown(b.key.layer) || !frustum.intersects(b.bounds))
            continue;
        DrawCommand c;
        c.mesh = upload(b.merged, true);
        versions.push_back(b.merged->version());
        c.material = b.material.get();
        c.firstInstance = uint32_t(shadow.instances.size());
        c.triangles = uint32_t(b.merged->triangleCount());
        c.layer = b.key.layer;
        c.batched = true;
        shadow.instances.push_back({Mat4(1.0f), Rgba(1.0f)});
        shadow.draws.push_back(c);
    }
    std::map<const Mesh*, std::pair<const InstanceSlot*, std::vector<InstanceData>>> groups;
    m_instances.forEach([&](Handle, const InstanceSlot& s) {
        if (s.batch >= 0 || !s.desc.visible || !s.desc.castShadows || !s.desc.mesh || !s.desc.material) return;
        if (!shown(s.desc.layer)) return;
        if (!s.desc.material->castShadows || s.desc.material->blend != BlendMode::Opaque) return;
        if (!frustum.intersects(s.bounds)) return;
        // Grouped by mesh alone, so casters in different materials share one draw. The white tint
        // keeps a mere colour change from altering the instance bytes and forcing the map to be
        // drawn again.
        auto& g = groups[s.desc.mesh.get()];
        if (!g.first) g.first = &s;
        g.second.push_back({s.desc.world, Rgba(1.0f)});
    });
    for (auto& [mesh, g] : groups) {
        DrawCommand c;
        c.mesh = upload(g.first->desc.mesh, true);
        versions.push_back(mesh->version());
        c.material = g.first->desc.material.get();
        c.firstInstance = uint32_t(shadow.instances.size());
        c.instanceCount = uint32_t(g.second.size());
        c.triangles = uint32_t(mesh->triangleCount());
        shadow.instances.insert(shadow.instances.end(), g.second.begin(), g.second.end());
        shadow.draws.push_back(c);
    }
    stampShadow(shadow, versions);
}

FrameStats RenderServer::render(RenderDevice& device, int width, int height,
                                const std::function<void(RenderDevice&)>& imagePasses, const UiBatch* ui) {
    if (m_device != &device) {
        // Frees the uploads on the previous device, which must still exist at this point.
        releaseDevice();
        m_device = &device;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    sweepUploads();
    rebuildBatches();

    const QualityPreset& q = preset();
    std::vector<std::pair<int, Handle>> order;
    m_cameras.forEach([&](Handle h, const CameraDesc& c) {
        if (c.enabled) order.push_back({c.depth, h});
    });
    // Lower depths draw first, and cameras of equal depth keep their listed order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // The sun: the brightest directional light.
    const LightDesc* sun = nullptr;
    m_lights.forEach([&](Handle, const LightDesc& l) {
        // Of two equally bright lights the first listed stays. The pointer reaches into m_lights,
        // so the frame relies on no light being added or removed before the shadow is built.
        if (l.enabled && l.type == LightType::Directional && (!sun || l.intensity > sun->intensity)) sun = &l;
    });

    // Sized once and not grown later, because focus points into it.
    std::vector<ViewData> views(order.size());
    m_lastWorldCamera = 0;
    const ViewData* focus = nullptr;
    uint32_t worldLayers = 0;  // what the world cameras show, all the sun's map needs
    for (size_t i = 0; i < order.size(); ++i) {
        const CameraDesc& cam = *m_cameras.get(order[i].second);
        if (cam.world) worldLayers |= cam.cullingMask;
        buildView(views[i], cam, order[i].second, width, height, int(i));
        if (sun) {
            views[i].sunDirection = glm::normalize(sun->direction);
            views[i].sunColor = sun->color * sun->intensity;
        }
        // The first world camera by depth centres the shadow area, and the other world views
        // sample that same map.
        if (cam.world && !focus) {
            focus = &views[i];
            m_lastWorldCamera = order[i].second;
        }
    }

    ShadowView shadow;
    if (focus && sun && sun->shadows && q.shadowMapSize > 0) {
        buildShadow(shadow, *focus, *sun, worldLayers);
        // Takes clip coordinates from -1..1 to the 0..1 of a texture: -1 becomes 0 and 1 stays 1.
        static const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        const Frustum area = Frustum::fromMatrix(shadow.viewProjection);
        for (size_t i = 0; i < views.size(); ++i)
            if (m_cameras.get(order[i].second)->world) {
                views[i].shadows = true;
                views[i].shadowTaps = q.shadowTaps;
                views[i].shadowMatrix = bias * shadow.viewProjection;
                // A draw without bounds, such as particles, counts as shadowed because it cannot
                // be shown to lie outside.
                for (DrawCommand& c : views[i].draws) c.shadowed = !c.bounds.valid() || area.intersects(c.bounds);
            }
    }

    // Until a camera first draws (the splash's frames) there is no world to
    // scale or smooth: the UI goes straight to the window, with no target
    // to make and no stretch onto the window to wait for. After that the
    // preset's targets stay, so scene changes do not make them again.
    m_cameraDrawn = m_cameraDrawn || !views.empty();
    device.beginFrame(m_cameraDrawn ? FrameSetup{width, height, q.renderScale, q.msaa}
                                    : FrameSetup{width, height, 1.0f, 0, false});
    // The map has to exist before the views that sample it are drawn.
    if (shadow.size > 0) device.renderShadow(shadow);
    for (const ViewData& v : views)
        if (!v.overUi) device.renderView(v);
    if (imagePasses) imagePasses(device);
    if (ui) device.drawUi(*ui);
    for (const ViewData& v : views)
        if (v.overUi) device.renderView(v);
    device.endFrame();
    return device.stats();
}

} // namespace rm
