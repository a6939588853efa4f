/*
 * Pushes three cull distances to the camera on its object when they differ from the set last
 * applied.
 */
#include "game/effects/DistanceDrawByLayer.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"

void DistanceDrawByLayer::update() {
    // m_applied starts at -1, so the defaults go out on the first update that finds a camera.
    if (m_applied[0] == roomPropsDis && m_applied[1] == roomWallDis && m_applied[2] == bigPlanesDis) return;
    auto* cam = gameObject().getComponent<rm::Camera>();
    if (!cam) return;
    rm::LayerDistances d{};
    d[10] = roomPropsDis;
    d[11] = roomWallDis;
    d[12] = bigPlanesDis;
    cam->setLayerCullDistances(d);
    m_applied[0] = roomPropsDis;
    m_applied[1] = roomWallDis;
    m_applied[2] = bigPlanesDis;
}
