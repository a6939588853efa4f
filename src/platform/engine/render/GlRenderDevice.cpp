#include "platform/engine/render/GlRenderDevice.h"
#include "platform/engine/core/CodePages.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StartClock.h"
#include "platform/engine/render/GlShaders.h"
#include "platform/engine/render/Mesh.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace rm {
namespace {

constexpr int kSkyTexels = 256;

int materialPattern(const Material& m) { return int(m.pattern); }

} // namespace

std::unique_ptr<GlRenderDevice> GlRenderDevice::create(std::string& error) {
    std::unique_ptr<GlRenderDevice> d(new GlRenderDevice());
    if (!d->init(error)) return nullptr;
    return d;
}

bool GlRenderDevice::init(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_renderer = std::string(r ? r : "?") + " (" + (v ? v : "?") + ")";
    m_generalLit = std::getenv("REDMESA_GENERAL_LIT") != nullptr;
    m_pixelLit = std::getenv("REDMESA_PIXEL_LIT") != nullptr;
    m_canReleaseCompiler = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    m_releaseCompilerCode = std::getenv("REDMESA_KEEP_COMPILER_CODE") == nullptr;
    // The UI's program only: the first frames are the splash, and the
    // world's programs build when something first needs them.
    if (!build(m_ui, glsl::kUiVertex, glsl::kUiFragment, error)) return false;
    // ...and its flat twin, which the splash's first frame draws with too.
    // Without it the textured program draws the rectangles over white.
    if (std::string flatError; !build(m_uiFlat, glsl::kUiVertex, glsl::kUiFlatFragment, flatError)) {
        Log::warningf("the flat UI shader did not build, the textured one draws its rectangles: {}", flatError);
        if (m_uiFlat.id) glDeleteProgram(m_uiFlat.id);
        m_uiFlat.id = 0;
    }
    for (int mode = 0; mode < 3; ++mode) {
        m_postSource[mode] = glsl::kPostFragment;
        m_postSource[mode].insert(m_postSource[mode].find('\n') + 1, "#define MODE " + std::to_string(mode) + "\n");
    }
    m_copySwappedSource = glsl::kPostFragment;
    m_copySwappedSource.insert(m_copySwappedSource.find('\n') + 1, "#define MODE 0\n#define SWAP_RED_BLUE 1\n");
    glGenBuffers(1, &m_instanceVbo);
    glGenVertexArrays(1, &m_emptyVao);

    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glGenBuffers(1, &m_uiIbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum err = glGetError();
    if (err == GL_NO_ERROR) {
        // The minimal context has no depth on the window; the world then
        // always goes through a target.
        GLint depthBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        m_windowDepth = glGetError() == GL_NO_ERROR && depthBits >= 16;
    }
    if (err != GL_NO_ERROR) {
        error = "OpenGL reported error " + std::to_string(err) + " while setting up";
        return false;
    }
    // Loading the driver ran its code generator's start-up code, and the
    // UI's programs its compiler: neither is needed again for a while.
    const auto started = std::chrono::steady_clock::now();
    const size_t residentBefore = CodePages::residentBytes();
    const size_t code = releaseCompilerCode();
    const size_t residentAfter = CodePages::residentBytes();
    Log::debugf("the compiler's code pages given back at start-up: {:.1f} MB ({:.0f} MB mapped) in {:.1f} ms",
                double(residentBefore > residentAfter ? residentBefore - residentAfter : 0) / 1048576.0,
                double(code) / 1048576.0,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    return true;
}

GlRenderDevice::~GlRenderDevice() {
    for (auto& [id, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &m_instanceVbo);
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteBuffers(1, &m_uiVbo);
    glDeleteBuffers(1, &m_uiIbo);
    glDeleteTextures(1, &m_white);
    if (m_skyGradient) glDeleteTextures(1, &m_skyGradient);
    for (GlProgram* p : {&m_lit, &m_shadow, &m_sky, &m_ui, &m_uiFlat, &m_post[0], &m_post[1], &m_post[2], &m_copySwapped, &m_windowCopyPlain})
        if (p->id) glDeleteProgram(p->id);
    for (auto& [key, p] : m_litVariants)
        if (p.id && p.id != m_lit.id) glDeleteProgram(p.id);
}

bool GlRenderDevice::build(GlProgram& p, const char* vertex, const char* fragment, std::string& error) {
    m_compilerHeld = true;
    m_lastBuildFrame = m_frames;
    return p.build(vertex, fragment, error);
}

// A scene's programs come in its first seconds (and one now and then as
// the view meets a new case): two seconds without a build ends a burst.
// Giving the built-ins back takes a few milliseconds once per burst, and
// making them again about 2 ms of the next compile.
void GlRenderDevice::releaseIdleCompiler() {
    constexpr uint64_t kCompilerIdleFrames = 120;
    // Within a burst too, every half second: each build and each first
    // draw of a program runs the code generator over a few megabytes of
    // its code, and held for the whole burst those add up to some 20 MB
    // at the moment the level's new programs are at their most. Dropping
    // them takes about 2 ms; faulting back what the next build runs, less.
    constexpr uint64_t kBurstCodeFrames = 30;
    if (m_compilerHeld && m_frames % kBurstCodeFrames == 0 && m_frames - m_lastBuildFrame < kCompilerIdleFrames)
        releaseCompilerCode();
    if (!m_canReleaseCompiler || !m_compilerHeld || m_frames - m_lastBuildFrame < kCompilerIdleFrames) return;
    m_compilerHeld = false;
#ifdef __GLIBC__
    const size_t before = mallinfo2().uordblks;
    const auto started = std::chrono::steady_clock::now();
    glReleaseShaderCompiler();
    const size_t after = mallinfo2().uordblks;
    // The built-ins are thousands of small blocks made together: their
    // pages are whole and go back to the system, not into the heap's holes.
    malloc_trim(0);
    const size_t residentBefore = CodePages::residentBytes();
    const size_t code = releaseCompilerCode();
    const size_t residentAfter = CodePages::residentBytes();
    Log::debugf("shader compiler released: {:.1f} MB given back, {:.1f} MB of its code pages ({:.0f} MB mapped), in {:.1f} ms",
                double(before > after ? before - after : 0) / 1048576.0,
                double(residentBefore > residentAfter ? residentBefore - residentAfter : 0) / 1048576.0,
                double(code) / 1048576.0,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
#else
    glReleaseShaderCompiler();
    releaseCompilerCode();
    Log::debug("shader compiler released");
#endif
}

// The software driver compiles with a code generator some 100 MB long, of
// which a burst of builds and its start-up touch about 50 MB: between
// bursts it is idle, and its pages are the largest share of a level's
// resident memory. The next build faults back in what it runs.
size_t GlRenderDevice::releaseCompilerCode() const {
    if (!m_releaseCompilerCode) return 0;
    return CodePages::release("libLLVM");
}

bool GlRenderDevice::ensure(GlProgram& p, const char* name, const char* vertex, const char* fragment) {
    if (p.id) return true;
    if (m_failed.count(&p)) return false;
    std::string error;
    if (build(p, vertex, fragment, error)) {
        StartClock::step(fmt::format("the {} shader built", name));
        return true;
    }
    Log::errorf("the {} shader did not build, what needs it is not drawn: {}", name, error);
    if (p.id) glDeleteProgram(p.id);
    p.id = 0;
    m_failed.insert(&p);
    return false;
}

unsigned GlRenderDevice::worldFbo() const { return m_direct ? 0u : m_targets.sceneDrawFbo(); }

std::string GlRenderDevice::name() const { return "OpenGL " + m_renderer; }

std::vector<uint8_t> GlRenderDevice::skyStrip(const SkyData& sky, int texels) {
    std::vector<uint8_t> rgba(size_t(texels) * 4, 255);
    for (int i = 0; i < texels; ++i) {
        const float s = (float(i) + 0.5f) / float(texels) * 2.0f - 1.0f;
        const float h = s * std::fabs(s);
        // Brighter towards the zenith above the horizon, to the ground's
        // colour quickly below it.
        const bool up = h > 0.0f;
        const float k = std::pow(up ? h : std::min(-h * 6.0f, 1.0f), up ? 0.55f : 0.6f);
        const Vec3 c = glm::mix(sky.horizon, up ? sky.zenith : sky.ground, k);
        for (int ch = 0; ch < 3; ++ch)
            rgba[size_t(i) * 4 + size_t(ch)] = uint8_t(std::lround(std::clamp(c[ch], 0.0f, 1.0f) * 255.0f));
    }
    return rgba;
}

// One lamp takes the two-lamp program with its second slot dark: a program
// costs about 1.5 MB on the software driver, a dark slot a few instructions.
int GlRenderDevice::pointSlots(int points) {
    if (points <= 0) return 0;
    if (points <= 2) return 2;
    return points <= 4 ? 4 : 8;
}

// Every draw takes a program compiled with fog: the view's fog uniform turns
// it off for the gun's view, and a draw nearer than the fog's start gets a
// factor of 0, the same pixels. Twins without fog would cost a program each
// (about 1.5 MB on the software driver) for a few instructions on near pixels.
constexpr bool kFogInEveryProgram = true;

bool GlRenderDevice::litPerVertex(bool unlit, bool specular) { return !unlit && !specular; }

// shadowTaps 0 = no shadows.
uint32_t GlRenderDevice::litVariantKey(int pattern, bool unlit, int shadowTaps, int points, bool specular, bool fog,
                                       bool emissive) {
    // An unlit draw reads none of the lighting nor the pattern: one program
    // serves them all, the same pixels for the same work.
    if (unlit) pattern = 0, shadowTaps = 0, points = 0, specular = false, emissive = false;
    const bool shadows = shadowTaps > 0;
    return uint32_t(pattern & 0xff) | uint32_t(unlit) << 8 | uint32_t(shadows) << 10 | uint32_t(specular) << 12 |
           uint32_t(shadows && shadowTaps == 1) << 13 | uint32_t(fog) << 14 | uint32_t(emissive) << 15 |
           uint32_t(pointSlots(points)) << 16;
}

GlProgram& GlRenderDevice::litVariant(int pattern, bool unlit, int shadowTaps, int points, bool specular, bool fog,
                                      bool emissive) {
    if (unlit) pattern = 0, shadowTaps = 0, points = 0, specular = false, emissive = false;
    const bool shadows = shadowTaps > 0;
    const int taps = shadowTaps == 1 ? 1 : 4;
    const bool perVertex = !m_pixelLit && litPerVertex(unlit, specular);
    if (m_generalLit) {
        ensure(m_lit, "general lit", glsl::kLitVertex, glsl::kLitFragment);
        return m_lit;
    }
    const uint32_t key = litVariantKey(pattern, unlit, shadowTaps, points, specular, fog, emissive);
    m_variantUsed[key] = m_frames;
    auto it = m_litVariants.find(key);
    if (it != m_litVariants.end()) return it->second;
    const std::string defines = "#define VARIANT 1\n#define PATTERN " + std::to_string(pattern) + "\n#define UNLIT " +
                                std::to_string(int(unlit)) + "\n#define SHADOWS " + std::to_string(int(shadows)) +
                                "\n#define SHADOW_TAPS " + std::to_string(taps) + "\n#define POINTS " +
                                std::to_string(pointSlots(points)) + "\n#define SPECULAR " + std::to_string(int(specular)) +
                                "\n#define FOG " + std::to_string(int(fog)) + "\n#define EMISSIVE " +
                                std::to_string(int(emissive)) + "\n#define VERTEX_LIT " + std::to_string(int(perVertex)) + "\n";
    // The vertex stage is given only the three switches it reads: its text
    // is then the same for every pattern and lamp count.
    const std::string vertexDefines = "#define VARIANT 1\n#define SHADOWS " + std::to_string(int(shadows)) + "\n#define FOG " +
                                      std::to_string(int(fog)) + "\n#define VERTEX_LIT " + std::to_string(int(perVertex)) + "\n";
    std::string vs = glsl::kLitVertex, fs = glsl::kLitFragment;
    vs.insert(vs.find('\n') + 1, vertexDefines);  // after the version line
    fs.insert(fs.find('\n') + 1, defines);
    GlProgram p;
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    if (!build(p, vs.c_str(), fs.c_str(), error)) {
        Log::once(LogLevel::Warning, "gl.lit-variant", "a lit shader variant did not build, the general one draws: " + error);
        if (p.id) glDeleteProgram(p.id);
        ensure(m_lit, "general lit", glsl::kLitVertex, glsl::kLitFragment);
        return m_litVariants.emplace(key, m_lit).first->second;
    }
    Log::debugf("lit variant {:#x} built{} in {:.1f} ms, {} live", key, perVertex ? " (lit per vertex)" : "",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(),
                m_litVariants.size() + 1);
    return m_litVariants.emplace(key, std::move(p)).first->second;
}

// --- Resources ---

void GlRenderDevice::fillMesh(GlMesh& m, const Mesh& mesh) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    size_t vb = mesh.vertices.size() * sizeof(Vertex), ib = mesh.indices.size() * sizeof(uint32_t);
    if (vb > m.vboBytes) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb), mesh.vertices.data(), GL_DYNAMIC_DRAW);
        m.vboBytes = vb;
    } else if (vb) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), mesh.vertices.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    if (ib > m.iboBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), mesh.indices.data(), GL_DYNAMIC_DRAW);
        m.iboBytes = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), mesh.indices.data());
    }
    m.indexCount = int(mesh.indices.size());
    glBindVertexArray(0);
}

DeviceMesh GlRenderDevice::createMesh(const Mesh& mesh) {
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, color));
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBindVertexArray(0);
    fillMesh(m, mesh);
    DeviceMesh id = m_nextId++;
    m_meshes[id] = m;
    return id;
}

void GlRenderDevice::updateMesh(DeviceMesh id, const Mesh& mesh) {
    auto it = m_meshes.find(id);
    if (it == m_meshes.end()) return;
    fillMesh(it->second, mesh);
}

void GlRenderDevice::destroyMesh(DeviceMesh id) {
    auto it = m_meshes.find(id);
    if (it == m_meshes.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    m_meshes.erase(it);
}

// A texture of the device's own, clamped at its edges; `format` is GL_RGBA
// (four bytes a pixel) or GL_RED (one).
DeviceTexture GlRenderDevice::makeTexture(int width, int height, unsigned format, const uint8_t* pixels, bool smooth) {
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    DeviceTexture id = m_nextId++;
    m_textures[id] = t;
    return id;
}

void GlRenderDevice::refillTexture(DeviceTexture id, int width, int height, unsigned format, const uint8_t* pixels) {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    glBindTexture(GL_TEXTURE_2D, it->second);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
}

DeviceTexture GlRenderDevice::createTexture(int width, int height, const uint8_t* rgba, bool smooth) {
    return makeTexture(width, height, GL_RGBA, rgba, smooth);
}

void GlRenderDevice::updateTexture(DeviceTexture id, int width, int height, const uint8_t* rgba) {
    refillTexture(id, width, height, GL_RGBA, rgba);
}

DeviceTexture GlRenderDevice::createCoverageTexture(int width, int height, const uint8_t* coverage) {
    return makeTexture(width, height, GL_RED, coverage, true);
}

void GlRenderDevice::updateCoverageTexture(DeviceTexture id, int width, int height, const uint8_t* coverage) {
    refillTexture(id, width, height, GL_RED, coverage);
}

void GlRenderDevice::destroyTexture(DeviceTexture id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    glDeleteTextures(1, &it->second);
    m_textures.erase(it);
}

// --- Frame ---

void GlRenderDevice::beginFrame(const FrameSetup& setup) {
    m_setup = setup;
    m_stats = {};
    const int w = std::max(1, int(float(m_setup.width) * m_setup.renderScale + 0.5f));
    const int h = std::max(1, int(float(m_setup.height) * m_setup.renderScale + 0.5f));
    const int msaa = m_setup.msaa > 1 ? m_setup.msaa : 0;
    // Nothing between the world and the window needs a target of its own
    // at full scale without multisampling on a window with depth: the world
    // goes straight to the window, and an image pass copies it out only
    // when it draws. A frame without the world needs no depth for it.
    const bool direct = (m_windowDepth || !m_setup.world) && msaa == 0 && w == m_setup.width && h == m_setup.height;
    if (m_windowCopy == WindowCopy::General) m_targets.setBlueFirst(false);
    if (direct && !m_direct) m_targets.releaseScene();
    m_direct = direct;
    if (m_direct)
        m_sceneW = m_setup.width, m_sceneH = m_setup.height;
    else {
        m_targets.ensureScene(w, h, msaa);
        m_sceneW = m_targets.sceneWidth();
        m_sceneH = m_targets.sceneHeight();
    }
    m_copied = false;
    m_current = 0;
    m_resolved = m_composed = false;
    m_shadowReady = false;
    glBindFramebuffer(GL_FRAMEBUFFER, worldFbo());
    glViewport(0, 0, m_sceneW, m_sceneH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderDevice::uploadInstances(const std::vector<InstanceData>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    size_t bytes = std::max<size_t>(instances.size(), 1) * sizeof(InstanceData);
    if (bytes > m_instanceBytes) {
        m_instanceBytes = std::max(bytes, m_instanceBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceBytes), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceBytes), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(InstanceData)), instances.data());
}

void GlRenderDevice::bindInstances(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const size_t base = size_t(first) * sizeof(InstanceData);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              (void*)(base + offsetof(InstanceData, model) + sizeof(Vec4) * size_t(i)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), (void*)(base + offsetof(InstanceData, tint)));
}

// Two maps: the static batches alone, drawn when their still revision
// moves, and the one sampled, which starts as a copy of the first and
// takes the moving casters on top. A fight then redraws only its figures.
void GlRenderDevice::renderShadow(const ShadowView& shadow) {
    if (shadow.size <= 0 || !ensure(m_shadow, "shadow", glsl::kShadowVertex, glsl::kShadowFragment)) return;
    // The map still holds the picture of the same revision.
    if (m_shadowRevision != 0 && shadow.revision == m_shadowRevision && shadow.size == m_targets.shadowSize()) {
        m_shadowReady = true;
        return;
    }
    if (shadow.size != m_targets.shadowSize()) m_stillRevision = 0;
    m_targets.ensureShadow(shadow.size);
    m_targets.ensureStillShadow();
    m_shadowRevision = shadow.revision;
    const size_t still = size_t(std::find_if(shadow.draws.begin(), shadow.draws.end(),
                                             [](const DrawCommand& c) { return !c.batched; }) -
                                shadow.draws.begin());
    glViewport(0, 0, m_targets.shadowSize(), m_targets.shadowSize());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(m_shadow.id);
    glUniformMatrix4fv(m_shadow.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
    uploadInstances(shadow.instances);
    auto draw = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const DrawCommand& c = shadow.draws[i];
            auto it = m_meshes.find(c.mesh);
            if (it == m_meshes.end()) continue;
            glBindVertexArray(it->second.vao);
            bindInstances(c.firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(c.instanceCount));
            m_stats.shadowDrawCalls++;
        }
    };
    const int size = m_targets.shadowSize();
    if (m_targets.stillShadowFbo() && shadow.stillRevision != 0) {
        if (shadow.stillRevision != m_stillRevision) {
            m_stillRevision = shadow.stillRevision;
            glBindFramebuffer(GL_FRAMEBUFFER, m_targets.stillShadowFbo());
            glClear(GL_DEPTH_BUFFER_BIT);
            draw(0, still);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_targets.stillShadowFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_targets.shadowFbo());
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, m_targets.shadowFbo());
        draw(still, shadow.draws.size());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_targets.shadowFbo());
        glClear(GL_DEPTH_BUFFER_BIT);
        draw(0, shadow.draws.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    m_shadowReady = true;
    glBindFramebuffer(GL_FRAMEBUFFER, worldFbo());
}

GlRenderDevice::Region GlRenderDevice::region(const Vec4& viewport, int width, int height) {
    Region r;
    r.x = int(viewport.x * float(width));
    r.y = int(viewport.y * float(height));
    r.w = std::max(1, int(viewport.z * float(width)));
    r.h = std::max(1, int(viewport.w * float(height)));
    return r;
}

void GlRenderDevice::renderView(const ViewData& view) {
    if (view.overUi) {
        renderOverUi(view);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, worldFbo());
    const Region r = region(view.viewport, m_sceneW, m_sceneH);
    glViewport(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
    glDepthMask(GL_TRUE);
    switch (view.clear) {
    case ClearFlags::SolidColor:
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearFlags::Skybox:
    case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Nothing: break;
    }
    drawView(view);
}

// The window has no depth buffer of its own (see WindowOptions::depth), so
// the view is drawn in a target of its own, cleared see-through, and laid
// over the window as a premultiplied picture.
void GlRenderDevice::renderOverUi(const ViewData& view) {
    compose();
    if (m_windowDepth && m_setup.msaa <= 1) {
        // Without multisampling the picture of a target would be no better:
        // the view goes onto the window after a depth clear, at full size.
        if (m_targets.overlay().fbo) m_targets.releaseOverlay();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const Region r = region(view.viewport, m_setup.width, m_setup.height);
        glViewport(r.x, r.y, r.w, r.h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.w, r.h);
        glDepthMask(GL_TRUE);
        if (view.clear == ClearFlags::SolidColor) {
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        drawView(view);
        return;
    }
    // Without multisampling the target holds what the window would: the
    // same picture, laid over it exactly (its pixels are wholly the view's
    // or wholly see-through).
    m_targets.ensureOverlay(std::max(1, m_setup.width), std::max(1, m_setup.height), m_setup.msaa > 1);
    glBindFramebuffer(GL_FRAMEBUFFER, m_targets.overlayDrawFbo());
    const Region r = region(view.viewport, m_targets.overlayWidth(), m_targets.overlayHeight());
    glViewport(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
    glDepthMask(GL_TRUE);
    if (view.clear == ClearFlags::SolidColor)
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    else
        glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawView(view);
    m_targets.resolveOverlay(r.x, r.y, r.w, r.h);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_setup.width, m_setup.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_ui.id);
    glUniform2f(m_ui.loc("uScreen"), float(m_setup.width), float(m_setup.height));
    glUniform1i(m_ui.loc("uTexture"), 0);
    glUniform1i(m_ui.loc("uAlphaTexture"), 0);
    const Vec2 size{float(m_targets.overlayWidth()), float(m_targets.overlayHeight())};
    const Vec2 p0{float(r.x), float(r.y)}, p1{float(r.x + r.w), float(r.y + r.h)};
    const Vec2 uv0 = p0 / size, uv1 = p1 / size;
    const UiVertex quad[4] = {{p0, uv0}, {Vec2(p1.x, p0.y), Vec2(uv1.x, uv0.y)}, {p1, uv1}, {Vec2(p0.x, p1.y), Vec2(uv0.x, uv1.y)}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof quad), quad, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof indices), indices, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_targets.overlay().color);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    m_stats.drawCalls++;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Sky and draw list into the bound target, its viewport and scissor set and cleared.
void GlRenderDevice::drawView(const ViewData& view) {
    const Mat4 viewProj = view.projection * view.view;
    m_stats.views++;
    if (view.clear == ClearFlags::Skybox && !ensure(m_sky, "sky", glsl::kSkyVertex, glsl::kSkyFragment)) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed space: outward faces wind clockwise on screen
    const int points = int(std::min(view.pointLights.size(), ViewData::kMaxPointLights));
    const bool shadows = view.shadows && m_shadowReady;
    Vec4 pos[ViewData::kMaxPointLights];
    Vec3 col[ViewData::kMaxPointLights];
    for (int i = 0; i < points; ++i) {
        pos[i] = Vec4(view.pointLights[size_t(i)].position, 1.0f / view.pointLights[size_t(i)].range);
        col[i] = view.pointLights[size_t(i)].color;
    }
    // The view's values, given to each program the first time it draws here.
    auto useProgram = [&](GlProgram& p) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(p.loc("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(view.shadowMatrix));
        glUniform3fv(p.loc("uEye"), 1, glm::value_ptr(view.eye));
        glUniform3fv(p.loc("uSunDir"), 1, glm::value_ptr(view.sunDirection));
        glUniform3fv(p.loc("uSunColor"), 1, glm::value_ptr(view.sunColor));
        glUniform3fv(p.loc("uAmbSky"), 1, glm::value_ptr(view.ambientSky));
        glUniform3fv(p.loc("uAmbGround"), 1, glm::value_ptr(view.ambientGround));
        glUniform1i(p.loc("uFog"), view.fog ? 1 : 0);
        glUniform3fv(p.loc("uFogColor"), 1, glm::value_ptr(view.fogColor));
        glUniform2f(p.loc("uFogRange"), view.fogStart, view.fogEnd);
        glUniform1i(p.loc("uShadows"), shadows ? 1 : 0);
        glUniform1i(p.loc("uShadowMap"), 1);
        glUniform1f(p.loc("uShadowTexel"), shadows ? 1.0f / float(m_targets.shadowSize()) : 0.0f);
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? m_targets.shadowTexture() : 0);
    glActiveTexture(GL_TEXTURE0);
    GlProgram* current = nullptr;
    // The sky comes after the opaque world, at the far plane under the
    // depth test: only the pixels nothing covers pay for its gradient.
    bool skyDone = view.clear != ClearFlags::Skybox;
    auto drawSky = [&] {
        skyDone = true;
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(m_sky.id);
        Mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(m_sky.loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(m_sky.loc("uEye"), 1, glm::value_ptr(view.eye));
        const bool sameSky = m_skyGradient && m_skyColors.zenith == view.sky.zenith &&
                             m_skyColors.horizon == view.sky.horizon && m_skyColors.ground == view.sky.ground;
        if (!m_skyGradient) glGenTextures(1, &m_skyGradient);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_1D, m_skyGradient);
        if (!sameSky) {
            m_skyColors = view.sky;
            const std::vector<uint8_t> strip = skyStrip(view.sky, kSkyTexels);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, kSkyTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
            glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        }
        glUniform1i(m_sky.loc("uGradient"), 0);
        glUniform3fv(m_sky.loc("uSunDir"), 1, glm::value_ptr(view.sunDirection));
        glUniform3fv(m_sky.loc("uSunColor"), 1, glm::value_ptr(view.sky.sunColor));
        glUniform1f(m_sky.loc("uSunCos"), std::cos(view.sky.sunSize * 0.5f));
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        m_stats.worldDrawCalls++;
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        current = nullptr;  // the next draw sets its program and state again
    };

    uploadInstances(view.instances);
    const Material* bound = nullptr;
    uint32_t boundLights = ~0u;
    BlendMode blend = BlendMode::Opaque;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const DrawCommand& c : view.draws) {
        auto it = m_meshes.find(c.mesh);
        if (it == m_meshes.end() || !c.material) continue;
        const Material& m = *c.material;
        if (!skyDone && m.blend != BlendMode::Opaque) {
            drawSky();
            blend = BlendMode::Opaque;  // as the sky left it
        }
        const uint32_t lights = c.lights & ((1u << points) - 1u);
        GlProgram& variant = litVariant(materialPattern(m), m.shader == MaterialShader::Unlit, shadows && c.shadowed ? view.shadowTaps : 0,
                                        __builtin_popcount(lights), m.specular > 0.0f, kFogInEveryProgram || (view.fog && c.fogged),
                                        m.emission > 0.0f);
        if (&variant != current) {
            current = &variant;
            useProgram(variant);
            bound = nullptr;  // the material's values go to this program too
            boundLights = ~0u;
        }
        GlProgram& p = variant;
        if (&p == &m_lit) {
            // The general program follows the variant the draw would take.
            const bool perVertex = !m_pixelLit && litPerVertex(m.shader == MaterialShader::Unlit, m.specular > 0.0f);
            glUniform1i(p.loc("uVertexLit"), perVertex ? 1 : 0);
        }
        if (lights != boundLights) {
            // Only the lamps that reach this draw, packed to the front; the
            // slots past them (the variant's count is rounded up) are dark.
            boundLights = lights;
            Vec4 lp[ViewData::kMaxPointLights];
            Vec3 lc[ViewData::kMaxPointLights];
            int n = 0;
            for (int i = 0; i < points; ++i)
                if (lights & (1u << i)) lp[n] = pos[i], lc[n] = col[i], ++n;
            const int slots = pointSlots(n);
            for (int i = n; i < slots; ++i) lp[i] = Vec4(0.0f, -1e4f, 0.0f, 1.0f), lc[i] = Vec3(0.0f);
            glUniform1i(p.loc("uPointCount"), n);
            if (slots) {
                glUniform4fv(p.loc("uPointPos"), slots, glm::value_ptr(lp[0]));
                glUniform3fv(p.loc("uPointColor"), slots, glm::value_ptr(lc[0]));
            }
        }
        if (&m != bound) {
            bound = &m;
            glUniform4fv(p.loc("uColor"), 1, glm::value_ptr(m.color));
            glUniform1i(p.loc("uPattern"), materialPattern(m));
            glUniform1f(p.loc("uPatternScale"), m.patternScale);
            glUniform1f(p.loc("uEmission"), m.emission);
            glUniform1f(p.loc("uSpecular"), m.specular);
            glUniform1i(p.loc("uUnlit"), m.shader == MaterialShader::Unlit ? 1 : 0);
            Vec2 off = m.textureOffset("_MainTex");
            glUniform2f(p.loc("uOffset"), off.x, off.y);
            if (m.blend != blend) {
                blend = m.blend;
                if (blend == BlendMode::Opaque) {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                    glEnable(GL_CULL_FACE);
                } else {
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                    glDisable(GL_CULL_FACE);
                    if (blend == BlendMode::Additive)
                        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                    else
                        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                }
            }
        }
        glBindVertexArray(it->second.vao);
        bindInstances(c.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(c.instanceCount));
        m_stats.worldDrawCalls++;
        m_stats.triangles += (long long)(it->second.indexCount / 3) * c.instanceCount;
    }
    if (!skyDone) drawSky();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderDevice::resolve() {
    if (m_resolved) return;
    m_resolved = true;
    if (!m_direct) m_targets.resolveScene();
}

ImagePass GlRenderDevice::beginImagePass() {
    resolve();
    if (m_direct) m_targets.ensureScene(m_sceneW, m_sceneH, 0);
    m_targets.ensureSecond();
    ImagePass pass;
    pass.source = m_targets.scene(m_current).color;
    pass.destination = m_targets.scene(1 - m_current).color;
    pass.width = m_targets.sceneWidth();
    pass.height = m_targets.sceneHeight();
    pass.device = this;
    m_passWrote = false;
    return pass;
}

void GlRenderDevice::blit(const ImagePass& pass, const Material* material) {
    int mode = 0;
    if (material && material->shader == MaterialShader::BloodOverlay) mode = 1;
    if (material && material->shader == MaterialShader::Vignette) mode = 2;
    GlProgram& post = m_post[mode];
    if (!ensure(post, "image pass", glsl::kFullscreenVertex, m_postSource[mode].c_str())) return;
    if (m_direct && !m_copied) {
        // The first pass that draws takes the picture from the window.
        m_copied = true;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_targets.scene(0).fbo);
        glBlitFramebuffer(0, 0, m_sceneW, m_sceneH, 0, 0, m_sceneW, m_sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    const GlRenderTargets::Target& dst =
        pass.destination == m_targets.scene(0).color ? m_targets.scene(0) : m_targets.scene(1);
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, m_targets.sceneWidth(), m_targets.sceneHeight());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(post.id);
    glUniform1f(post.loc("uFade"), material ? material->getFloat("_fade", 0.0f) : 0.0f);
    glUniform1f(post.loc("uStrength"), material ? material->getFloat("_strength", 0.5f) : 0.0f);
    Rgba tint = material ? material->color : Rgba(1.0f);
    glUniform4fv(post.loc("uTint"), 1, glm::value_ptr(tint));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pass.source);
    glUniform1i(post.loc("uSource"), 0);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    m_stats.drawCalls++;
    m_passWrote = true;
}

void GlRenderDevice::endImagePass(const ImagePass&) {
    if (m_passWrote) m_current = 1 - m_current;
    m_passWrote = false;
}

void GlRenderDevice::compose() {
    if (m_composed) return;
    resolve();
    m_composed = true;
    if (m_direct && !m_copied) return;  // the world is on the window already
    const int w = m_targets.sceneWidth(), h = m_targets.sceneHeight();
    const bool copies = ensure(m_windowCopyPlain, "window copy", glsl::kFullscreenQuadVertex, m_postSource[0].c_str());
    const int sizes[4] = {w, h, m_setup.width, m_setup.height};
    if (copies && m_targets.blueFirst() && !std::equal(sizes, sizes + 4, m_probed)) {
        std::copy(sizes, sizes + 4, m_probed);
        m_windowCopy = probeWindowCopy(w, h);  // General: red-first targets from the next frame
    }
    GlProgram* copy = &m_windowCopyPlain;
    if (m_windowCopy == WindowCopy::SwappedRedBlue &&
        !ensure(m_copySwapped, "window copy", glsl::kFullscreenQuadVertex, m_copySwappedSource.c_str()))
        copy = nullptr;
    // Through the plain copy program at any scale: the software driver runs
    // it on its scanline path (the scaled blit and the 1:1 one take its
    // general shading, two to three times the cost). The blit is the
    // stand-in should the copy not build, or not give the picture.
    if (!copies || !copy || (m_windowCopy == WindowCopy::General && m_targets.blueFirst())) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_targets.scene(m_current).fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, m_setup.width, m_setup.height, GL_COLOR_BUFFER_BIT,
                          (w == m_setup.width && h == m_setup.height) ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // The window's rectangle through the copy.
    bindWindowForCopy();
    if (m_windowCopy == WindowCopy::SwappedRedBlue) copy = &m_copySwapped;
    glUseProgram(copy->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_targets.scene(m_current).color);
    glUniform1i(copy->loc("uSource"), 0);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    m_stats.drawCalls++;
    // The copy's work alone: the UI drawn after it then shares no tile of
    // its work with it, so every tile of the copy takes the path the probe saw.
    glFlush();
}

// The whole window, written as it comes: nothing tested, blended or culled.
void GlRenderDevice::bindWindowForCopy() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_setup.width, m_setup.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

GlRenderDevice::WindowCopy GlRenderDevice::judgeWindowCopy(const std::vector<uint8_t>& rgba) {
    if (rgba.empty()) return WindowCopy::General;
    size_t red = 0, blue = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        red += r >= 253 && g <= 2 && b <= 2;
        blue += b >= 253 && g <= 2 && r <= 2;
    }
    const size_t pixels = rgba.size() / 4;
    if (red == pixels) return WindowCopy::Plain;
    if (blue == pixels) return WindowCopy::SwappedRedBlue;
    return WindowCopy::General;
}

// The probe draws as compose will (the same program, the same order of
// texels, the same sizes, the copy alone in its work), so each tile takes
// the path it will take then; the frame's copy covers it right after.
GlRenderDevice::WindowCopy GlRenderDevice::probeWindowCopy(int w, int h) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<uint8_t> texels(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < texels.size(); i += 4) texels[i] = 0, texels[i + 1] = 0, texels[i + 2] = 255, texels[i + 3] = 255;
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFlush();
    bindWindowForCopy();
    glUseProgram(m_windowCopyPlain.id);
    glUniform1i(m_windowCopyPlain.loc("uSource"), 0);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glFlush();
    std::vector<uint8_t> rgba(size_t(m_setup.width) * size_t(m_setup.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_setup.width, m_setup.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glDeleteTextures(1, &tex);
    const WindowCopy verdict = glGetError() == GL_NO_ERROR ? judgeWindowCopy(rgba) : WindowCopy::General;
    static const char* const names[] = {"", "as it stands", "with red and blue exchanged", "through red-first targets"};
    Log::debugf("the world's copy onto the window ({}x{} from {}x{}) goes {}, probed in {:.1f} ms", m_setup.width,
                m_setup.height, w, h, names[int(verdict)],
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    return verdict;
}

void GlRenderDevice::drawUi(const UiBatch& batch) {
    compose();
    if (batch.commands.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_setup.width, m_setup.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_ui.id);
    glUniform2f(m_ui.loc("uScreen"), float(m_setup.width), float(m_setup.height));
    glUniform1i(m_ui.loc("uTexture"), 0);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(UiVertex)), batch.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices.size() * sizeof(uint32_t)), batch.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // A rectangle without a picture is its colour times white: the flat
    // program draws it without the fetch.
    const bool flat = m_uiFlat.id != 0;
    if (flat) {
        glUseProgram(m_uiFlat.id);
        glUniform2f(m_uiFlat.loc("uScreen"), float(m_setup.width), float(m_setup.height));
    }
    const GlProgram* current = flat ? &m_uiFlat : &m_ui;
    for (const UiCommand& c : batch.commands) {
        auto it = m_textures.find(c.texture);
        const GlProgram* want = it == m_textures.end() && flat ? &m_uiFlat : &m_ui;
        if (want != current) glUseProgram(want->id), current = want;
        if (want == &m_ui) {
            glBindTexture(GL_TEXTURE_2D, it == m_textures.end() ? m_white : it->second);
            glUniform1i(m_ui.loc("uAlphaTexture"), c.alphaTexture ? 1 : 0);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, (void*)(size_t(c.firstIndex) * sizeof(uint32_t)));
        m_stats.uiDrawCalls++;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlRenderDevice::dropIdleVariants(uint64_t idleFrames) {
    for (auto it = m_litVariants.begin(); it != m_litVariants.end();) {
        const uint64_t used = m_variantUsed[it->first];
        if (m_frames - used < idleFrames) {
            ++it;
            continue;
        }
        if (it->second.id && it->second.id != m_lit.id) glDeleteProgram(it->second.id);
        m_variantUsed.erase(it->first);
        it = m_litVariants.erase(it);
    }
}

void GlRenderDevice::endFrame() {
    constexpr uint64_t kIdleFrames = 1800;  // half a minute at 60 fps
    if (++m_frames % 256 == 0) dropIdleVariants(kIdleFrames);
    compose();
    releaseIdleCompiler();
    m_stats.drawCalls += m_stats.worldDrawCalls + m_stats.shadowDrawCalls + m_stats.uiDrawCalls;
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::once(LogLevel::Warning, "gl.error", "OpenGL reported error " + std::to_string(err));
}

bool GlRenderDevice::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = m_setup.width;
    height = m_setup.height;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    std::vector<uint8_t> rows(rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * stride], &rows[size_t(height - 1 - y) * stride], stride);
    return glGetError() == GL_NO_ERROR;
}

void GlRenderDevice::finish() { glFinish(); }

void GlRenderDevice::sceneChanged() {
    const size_t live = m_litVariants.size();
    dropIdleVariants(0);
    if (live) Log::debugf("{} lit variants dropped at a scene change", live);
}

} // namespace rm
