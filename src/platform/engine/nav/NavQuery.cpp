/*
 * Answers point and path questions by copying glm vectors into float arrays, running Detour and
 * packing the outcome into result structs. The one piece of state is the Detour query object: init
 * makes it, reset frees it, and the point and path calls report NotReady while it is null.
 * isOnMesh builds on nearestPoint.
 */
#include "platform/engine/nav/NavQuery.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace rm {
namespace {

constexpr int kQueryNodes = 2048;

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace

float NavPathResult::length() const
{
    // Fewer than two corners give 0; corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
    float d = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        d += glm::distance(corners[i - 1], corners[i]);
    return d;
}

NavQuery::~NavQuery() { reset(); }

bool NavQuery::init(const dtNavMesh* mesh)
{
    // Frees the query of the previous mesh first, so init may be called again for each new mesh.
    reset();
    m_query = dtAllocNavMeshQuery();
    if (!m_query || dtStatusFailed(m_query->init(mesh, kQueryNodes))) {
        reset();
        return false;
    }
    return true;
}

void NavQuery::reset()
{
    dtFreeNavMeshQuery(m_query);
    m_query = nullptr;
}

NavPointResult NavQuery::nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const
{
    NavPointResult r;
    if (!m_query) {
        r.status = NavStatus::fail(NavError::NotReady);
        return r;
    }
    dtQueryFilter filter;
    const float pos[3] = {p.x, p.y, p.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus st = m_query->findNearestPoly(pos, ext, &filter, &ref, nearest);
    if (dtStatusFailed(st)) {
        r.status = NavStatus::fail(NavError::QueryFailed, st);
        return r;
    }
    // Detour reports success even when the search box holds no polygon; only the zero ref tells,
    // and nearest is unwritten then.
    if (!ref) {
        r.status = NavStatus::fail(NavError::NoNearbyMesh);
        return r;
    }
    r.point = toVec(nearest);
    return r;
}

bool NavQuery::isOnMesh(const glm::vec3& p, float tolerance) const
{
    // The box is a little wider than the tolerance, and its corners reach further still, so the
    // horizontal distance is checked again below.
    const NavPointResult r = nearestPoint(p, {tolerance + 0.01f, 2.0f, tolerance + 0.01f});
    if (!r.status)
        return false;
    const glm::vec2 d(r.point.x - p.x, r.point.z - p.z);
    return glm::length(d) <= tolerance;
}

NavPathResult NavQuery::findPath(const glm::vec3& from, const glm::vec3& to) const
{
    NavPathResult r;
    if (!m_query) {
        r.status = NavStatus::fail(NavError::NotReady);
        return r;
    }
    dtQueryFilter filter;
    const float ext[3] = {defaultSearchExtents.x, defaultSearchExtents.y, defaultSearchExtents.z};
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    m_query->findNearestPoly(a, ext, &filter, &startRef, startPos);
    m_query->findNearestPoly(b, ext, &filter, &endRef, endPos);
    if (!startRef || !endRef) {
        r.status = NavStatus::fail(NavError::NoNearbyMesh);
        return r;
    }
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = m_query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) {
        r.status = NavStatus::fail(NavError::QueryFailed, st);
        return r;
    }
    // The second test also catches a route cut off at kMaxPathPolys, whose last polygon is not the
    // goal's.
    r.partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    // The corners must end inside the polygon chain, so a partial path aims for the point of its
    // last polygon closest to the goal.
    float end[3];
    dtVcopy(end, endPos);
    if (polys[npolys - 1] != endRef)
        m_query->closestPointOnPoly(polys[npolys - 1], endPos, end, nullptr);
    float pts[kMaxPathPolys * 3];
    int npts = 0;
    st = m_query->findStraightPath(startPos, end, polys, npolys, pts, nullptr, nullptr, &npts, kMaxPathPolys);
    if (dtStatusFailed(st)) {
        r.status = NavStatus::fail(NavError::QueryFailed, st);
        return r;
    }
    for (int i = 0; i < npts; ++i)
        r.corners.push_back(toVec(&pts[i * 3]));
    return r;
}

} // namespace rm
