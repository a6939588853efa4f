#include "platform/engine/render/GlRenderTargets.h"
#include "platform/engine/core/Log.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace rm {
namespace {

// A framebuffer with a colour texture to sample and, when asked, a depth
// renderbuffer. Blue first, the colour is asked for as plain RGBA laid out
// BGRA: the software driver then keeps it blue first, the one order its
// scanline copy onto the window reads (a few times cheaper per pixel than
// its general shading). Eight bits a channel either way.
void makeTarget(unsigned& fbo, unsigned& color, unsigned& depth, int w, int h, GLint filter, bool withDepth,
                bool blueFirst) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    if (blueFirst)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (!withDepth) return;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// A multisampled colour and depth framebuffer to resolve into a target;
// false (and nothing left allocated) where the driver cannot make one.
bool makeMultisampled(unsigned& fbo, unsigned& color, unsigned& depth, int samples, int w, int h, bool blueFirst) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // The internal format of the target it resolves into: a resolve needs the same.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, blueFirst ? GL_RGBA : GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    return false;
}

} // namespace

GlRenderTargets::~GlRenderTargets() {
    freeScene();
    freeOverlay();
    freeShadow();
}

void GlRenderTargets::freeScene() {
    for (Target& t : m_scene) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }
    if (m_msaaFbo) glDeleteFramebuffers(1, &m_msaaFbo);
    if (m_msaaColor) glDeleteRenderbuffers(1, &m_msaaColor);
    if (m_msaaDepth) glDeleteRenderbuffers(1, &m_msaaDepth);
    m_msaaFbo = m_msaaColor = m_msaaDepth = 0;
}

// Only what the preset draws through: the second of the pair waits for an
// image pass, and the first needs no depth of its own when the
// world is drawn into the multisampled twin.
void GlRenderTargets::setBlueFirst(bool on) {
    if (on == m_blueFirst) return;
    m_blueFirst = on;
    freeScene();
    m_sceneW = m_sceneH = m_sceneMsaa = 0;
}

void GlRenderTargets::ensureScene(int w, int h, int msaa) {
    if (w == m_sceneW && h == m_sceneH && msaa == m_sceneMsaa && m_scene[0].fbo) return;
    freeScene();
    m_sceneW = w;
    m_sceneH = h;
    m_sceneMsaa = msaa;
    if (msaa) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        msaa = std::min(msaa, int(maxSamples));
        if (msaa < 2 || !makeMultisampled(m_msaaFbo, m_msaaColor, m_msaaDepth, msaa, w, h, m_blueFirst))
            Log::once(LogLevel::Warning, "gl.msaa", "multisampling is not available here; drawing without it");
    }
    makeTarget(m_scene[0].fbo, m_scene[0].color, m_scene[0].depth, w, h, GL_LINEAR, m_msaaFbo == 0, m_blueFirst);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTargets::ensureSecond() {
    if (m_scene[1].fbo || !m_scene[0].fbo) return;
    makeTarget(m_scene[1].fbo, m_scene[1].color, m_scene[1].depth, m_sceneW, m_sceneH, GL_LINEAR, false, m_blueFirst);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTargets::releaseScene() {
    freeScene();
    m_sceneW = m_sceneH = m_sceneMsaa = 0;
}

void GlRenderTargets::resolveScene() {
    if (!m_msaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_scene[0].fbo);
    glBlitFramebuffer(0, 0, m_sceneW, m_sceneH, 0, 0, m_sceneW, m_sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTargets::releaseOverlay() {
    freeOverlay();
    m_overlayW = m_overlayH = 0;
}

void GlRenderTargets::freeOverlay() {
    for (unsigned* fbo : {&m_overlay.fbo, &m_overlayMsaaFbo})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    if (m_overlay.color) glDeleteTextures(1, &m_overlay.color);
    for (unsigned* rb : {&m_overlay.depth, &m_overlayMsaaColor, &m_overlayMsaaDepth})
        if (*rb) glDeleteRenderbuffers(1, rb);
    m_overlay = {};
    m_overlayMsaaFbo = m_overlayMsaaColor = m_overlayMsaaDepth = 0;
    m_overlayW = m_overlayH = 0;
}

// At the window's resolution, whatever the preset's render scale, so a
// model sits as sharp as the UI around it; four samples when asked and the
// driver has them, for thin barrels.
void GlRenderTargets::ensureOverlay(int w, int h, bool multisampled) {
    if (m_overlay.fbo && w == m_overlayW && h == m_overlayH && multisampled == m_overlayMultisampled) return;
    freeOverlay();
    m_overlayW = w;
    m_overlayH = h;
    m_overlayMultisampled = multisampled;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = multisampled ? std::min(4, int(maxSamples)) : 0;
    // Red first: it is laid over the window through the UI's program, not the copy.
    if (samples > 1) makeMultisampled(m_overlayMsaaFbo, m_overlayMsaaColor, m_overlayMsaaDepth, samples, w, h, false);
    makeTarget(m_overlay.fbo, m_overlay.color, m_overlay.depth, w, h, GL_NEAREST, m_overlayMsaaFbo == 0, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTargets::resolveOverlay(int x, int y, int w, int h) {
    if (!m_overlayMsaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_overlayMsaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_overlay.fbo);
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderTargets::freeShadow() {
    for (unsigned* fbo : {&m_shadowFbo, &m_stillFbo})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (unsigned* tex : {&m_shadowTex, &m_stillTex})
        if (*tex) glDeleteTextures(1, tex);
    m_shadowFbo = m_shadowTex = m_stillFbo = m_stillTex = 0;
    m_shadowSize = 0;
}

namespace {

void makeDepthMap(unsigned& fbo, unsigned& tex, int size) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

} // namespace

void GlRenderTargets::ensureStillShadow() {
    if (m_stillFbo || !m_shadowSize) return;
    makeDepthMap(m_stillFbo, m_stillTex, m_shadowSize);
}

void GlRenderTargets::ensureShadow(int size) {
    if (size == m_shadowSize && m_shadowFbo) return;
    freeShadow();
    m_shadowSize = size;
    makeDepthMap(m_shadowFbo, m_shadowTex, size);
}

} // namespace rm
