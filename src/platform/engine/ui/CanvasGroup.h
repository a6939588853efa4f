#pragma once
// Settings for a whole branch of a UI tree: an alpha that multiplies into
// every element below, whether those elements take input, and whether they
// catch pointers at all (a fading panel can let the pointer through), and
// whether the gamepad and arrow keys may select them (controls that belong
// to play rather than to a menu stay out of the UiNavigator's reach).
// Nested groups multiply; a group that ignores its parents starts afresh.

#include "platform/engine/core/Component.h"

namespace rm {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool navigable = true;

    // Over every enabled group on `object` and above it.
    static float effectiveAlpha(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);
    static bool allowsNavigation(const GameObject& object);

    void describe(Describer& d) const override;
};

} // namespace rm
