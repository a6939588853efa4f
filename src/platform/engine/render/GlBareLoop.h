#pragma once
// The baseline a frame is measured against: one vertex buffer drawn in one
// call with a plain diffuse shader, depth test and back-face culling, onto
// the window's own framebuffer, and nothing else (no targets, no blits, no
// fog, no shadows). Needs the GL context current.

#include "platform/engine/core/Math.h"

#include <cstdint>

namespace rm {

class Mesh;

class GlBareLoop {
public:
    // Uploads `mesh` (positions, normals, colours) as one unindexed buffer.
    explicit GlBareLoop(const Mesh& mesh);
    ~GlBareLoop();
    GlBareLoop(const GlBareLoop&) = delete;
    GlBareLoop& operator=(const GlBareLoop&) = delete;

    bool ok() const { return m_program != 0; }
    int triangles() const { return m_vertexCount / 3; }
    // Bits of depth on the current context's window (0 = none to test against).
    static int windowDepthBits();
    // Clears and draws one frame at `width` x `height`; the caller swaps.
    void draw(int width, int height, const Mat4& viewProjection, const Vec3& sunDirection);

private:
    uint32_t m_program = 0, m_vao = 0, m_vbo = 0;
    int m_vertexCount = 0;
    int m_viewProjection = -1, m_sun = -1;
};

} // namespace rm
