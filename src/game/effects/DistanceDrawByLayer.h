#pragma once
// Per-layer draw distances for the camera it sits on: room props (layer
// 10), room walls (11) and big planes (12) end sooner than the far plane.
// Applied when a distance changes, not rebuilt every frame.

#include "platform/engine/core/Component.h"

class DistanceDrawByLayer : public rm::Component {
public:
    float roomPropsDis = 50.0f;
    float roomWallDis = 150.0f;
    float bigPlanesDis = 250.0f;

    void update() override;

private:
    float m_applied[3] = {-1.0f, -1.0f, -1.0f};
};
