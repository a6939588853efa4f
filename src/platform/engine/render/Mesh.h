#pragma once
// Triangles on the CPU: flat-shaded vertices and indices, shared through
// shared_ptr. The server uploads a mesh the first time something draws it
// and again whenever its version moves; a mesh nobody holds any more is
// freed on the device at the next frame. Once on a device that draws, a
// mesh only drawn gives its CPU copy back (see releaseCpuCopy).

#include "platform/engine/render/RenderTypes.h"

#include <memory>
#include <vector>

namespace rm {

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return m_released ? m_releasedTriangles : indices.size() / 3; }
    bool empty() const { return triangleCount() == 0; }
    // Recomputed when the version moved.
    const Bounds& bounds() const;

    // Appends `other` moved by `m`, its colours multiplied by `tint`.
    void append(const Mesh& other, const Mat4& m = Mat4(1.0f), const Rgba& tint = Rgba(1.0f));
    void clear();
    // Call after editing vertices or indices by hand.
    void touch() {
        ++m_version;
        m_released = false;
    }
    uint32_t version() const { return m_version; }

    // Frees the vertices and indices, keeping the bounds and the triangle
    // count, once the device holds the only copy anything reads. A mesh
    // something else reads (a static batch's member) is marked kept and
    // never released. An edit after it (clear, append, touch) starts the
    // mesh again from what it then holds.
    void releaseCpuCopy();
    bool cpuCopyReleased() const { return m_released; }
    void keepCpuCopy() { m_kept = true; }
    bool cpuCopyKept() const { return m_kept; }

private:
    uint32_t m_version = 1;
    mutable uint32_t m_boundsVersion = 0;
    mutable Bounds m_bounds;
    bool m_released = false, m_kept = false;
    size_t m_releasedTriangles = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace rm
