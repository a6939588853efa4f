#pragma once
// Triangles on the CPU: flat-shaded vertices and indices, shared through
// shared_ptr. The server uploads a mesh the first time something draws it
// and again whenever its version moves; a mesh nobody holds any more is
// freed on the device at the next frame.

#include "platform/engine/render/RenderTypes.h"

#include <memory>
#include <vector>

namespace rm {

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // Recomputed when the version moved.
    const Bounds& bounds() const;

    // Appends `other` moved by `m`, its colours multiplied by `tint`.
    void append(const Mesh& other, const Mat4& m = Mat4(1.0f), const Rgba& tint = Rgba(1.0f));
    void clear();
    // Call after editing vertices or indices by hand.
    void touch() { ++m_version; }
    uint32_t version() const { return m_version; }

private:
    uint32_t m_version = 1;
    mutable uint32_t m_boundsVersion = 0;
    mutable Bounds m_bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace rm
