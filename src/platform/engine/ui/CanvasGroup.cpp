/*
 * Combines the settings of the canvas groups that apply to an object by walking from it up through
 * its parents. Alpha multiplies over the whole walk, while a yes-or-no setting ends it at the
 * first group that says no.
 */
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

#include <algorithm>

namespace rm {

namespace {
// Calls fn on each enabled group from `object` upward, stopping after a
// group that ignores its parents or when fn returns false.
template <class Fn>
void walkGroups(const GameObject& object, Fn fn) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // Takes effect once this object's groups are all visited, so other groups on the same
            // object still count.
            stop |= g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    walkGroups(object, [&](const CanvasGroup& g) {
        // Each alpha is clamped before it multiplies: 0.5 below a group of 2.0 gives 0.5, not 1.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool ok = true;
    // Assigns and returns the flag, so the first false ends the walk and stays the result.
    walkGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool ok = true;
    walkGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

bool CanvasGroup::allowsNavigation(const GameObject& object) {
    bool ok = true;
    walkGroups(object, [&](const CanvasGroup& g) { return ok = g.navigable; });
    return ok;
}

void CanvasGroup::describe(Describer& d) const {
    d.field("alpha", alpha);
    d.field("interactable", interactable);
    d.field("blocksRaycasts", blocksRaycasts);
    d.field("navigable", navigable);
}

} // namespace rm
