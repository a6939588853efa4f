#pragma once
// The bolt rifle loaded round by round. Every reload goes into the breech,
// loads single cartridges until the clip is full or the reserve is out,
// and closes with its own clip. The emptying shot's case comes out as the
// reload begins.

#include "game/weapons/BoltActionRifle.h"

class springfield : public BoltActionRifle {
public:
    springfield() = default;
    void reload() override;

private:
    rm::Sequence setreload();
};
