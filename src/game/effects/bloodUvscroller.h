#pragma once
// A blood decal that runs: every `Animtime` seconds its texture offset moves
// by `UVoffsetrate` (at most one step a frame), and once the offset reaches
// 1 across the decal is gone. A rate that never moves across never ends.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <string>

namespace rm {
class MeshRenderer;
}

class bloodUvscroller : public rm::Component {
public:
    float Animtime = 0.03f;
    rm::Vec2 UVoffsetrate{0.1f, 0.0f};
    std::string colorname = "_MainTex";
    std::string normalname = "_BumpMap";
    rm::Vec2 UVoffset{0.0f};
    rm::Ref<rm::MeshRenderer> rend;
    float nextstep = 0.0f;

    void start() override;
    void update() override;
    void describe(rm::Describer& d) const override;
};
