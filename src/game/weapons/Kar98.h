#pragma once
// The bolt rifle loaded from a clip. Empty, the whole clip goes in at once
// and the emptying shot's case comes out (the stripper clip on the model is
// hidden for the first 30 % of the reload clip); partly full, it goes into
// the reload and loads cartridge by cartridge, the last with its own clip,
// stopping early when the reserve runs out.

#include "game/weapons/BoltActionRifle.h"

class Kar98 : public BoltActionRifle {
public:
    rm::Ref<rm::GameObject> clipShell;

    Kar98() = default;
    void reload() override;

    int lastPasses() const { return m_lastPasses; }

protected:
    void onReadied() override;

private:
    int m_lastPasses = 0;
    rm::Sequence setreload(float T);
    rm::Sequence hideClip(float T);
};
