#pragma once
// The weapon models as the weapon camera would draw them, into a coarse
// grid of screen cells: which cells of a w x h screen (y up) they cover.

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace rm::test {

// Which cells of a w x h screen (y up) the weapon's meshes cover.
struct Coverage {
    int cellSize;  // pixels a side
    int cols, rows;
    std::vector<char> cells;
    Coverage(int w, int h, int cell = 8) : cellSize(cell), cols(w / cell), rows(h / cell), cells(size_t(cols * rows), 0) {}
    bool at(Vec2 p) const {
        const int x = int(p.x) / cellSize, y = int(p.y) / cellSize;
        return x >= 0 && y >= 0 && x < cols && y < rows && cells[size_t(y * cols + x)];
    }

    void triangle(Vec2 a, Vec2 b, Vec2 c) {
        auto edge = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        const float area = edge(a, b, c);
        if (std::abs(area) < 1e-6f) return;
        const int x0 = std::max(0, int(std::min({a.x, b.x, c.x}) / cellSize)), x1 = std::min(cols - 1, int(std::max({a.x, b.x, c.x}) / cellSize));
        const int y0 = std::max(0, int(std::min({a.y, b.y, c.y}) / cellSize)), y1 = std::min(rows - 1, int(std::max({a.y, b.y, c.y}) / cellSize));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p((float(x) + 0.5f) * cellSize, (float(y) + 0.5f) * cellSize);
                const float u = edge(b, c, p) / area, v = edge(c, a, p) / area, w = edge(a, b, p) / area;
                if (u >= 0 && v >= 0 && w >= 0) cells[size_t(y * cols + x)] = 1;
            }
    }
    int count(const std::function<bool(Vec2)>& where = {}) const {
        int n = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                if (cells[size_t(y * cols + x)] && (!where || where(Vec2((float(x) + 0.5f) * cellSize, (float(y) + 0.5f) * cellSize)))) ++n;
        return n;
    }
};

// What a row of the screen holds going out from the middle: the covered
// and clear runs, by their lengths in cells, starting with the middle's own.
inline std::vector<int> runsFromTheMiddle(const Coverage& c, int row, int step) {
    std::vector<int> runs;
    bool last = false;
    for (int x = c.cols / 2; x >= 0 && x < c.cols; x += step) {
        const bool on = c.cells[size_t(row * c.cols + x)] != 0;
        if (runs.empty() || on != last) runs.push_back(0);
        ++runs.back();
        last = on;
    }
    return runs;
}

// The highest covered cell of a column (a post's tip), -1 when none is.
inline int topCoveredRow(const Coverage& c, int col) {
    for (int y = c.rows - 1; y >= 0; --y)
        if (c.cells[size_t(y * c.cols + col)]) return y;
    return -1;
}

inline void drawInto(Coverage& cover, GameObject* o, const Mat4& viewProjection, Vec2 screen) {
    if (!o->activeSelf()) return;
    if (auto* r = o->getComponent<MeshRenderer>(); r && r->mesh()) {
        const Mat4 m = viewProjection * o->transform().localToWorldMatrix();
        const auto& v = r->mesh()->vertices;
        const auto& ix = r->mesh()->indices;
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            Vec2 p[3];
            bool behind = false;
            for (int k = 0; k < 3; ++k) {
                const glm::vec4 clip = m * glm::vec4(v[ix[i + size_t(k)]].position, 1.0f);
                behind = behind || clip.w <= 0.0f;
                p[k] = (Vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * screen;
            }
            if (!behind) cover.triangle(p[0], p[1], p[2]);
        }
    }
    for (GameObject* c : o->children()) drawInto(cover, c, viewProjection, screen);
}

} // namespace rm::test
