/*
 * Starts an alpha tween on each enable. alphaOf wraps the first component it can fade in a getter
 * and a setter, and the tween works through that pair without knowing the component's type.
 */
#include "game/effects/SimpleFade.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"

namespace {
template <class T>
rm::AlphaTarget colourAlpha(T* c) {
    // The lambdas outlive this call, so they hold a Ref and test it on each use, where a raw
    // pointer could dangle mid-fade.
    rm::Ref<T> ref(c);
    return {[ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float a) {
                if (T* t = ref.get()) t->color.a = a;
            }};
}

bool alphaOf(rm::GameObject& o, rm::AlphaTarget& out) {
    if (auto* g = o.getComponent<rm::CanvasGroup>()) {
        rm::Ref<rm::CanvasGroup> ref(g);
        out = {[ref] { return ref ? ref->alpha : 0.0f; },
               [ref](float a) {
                   if (rm::CanvasGroup* c = ref.get()) c->alpha = a;
               }};
        return true;
    }
    if (auto* i = o.getComponent<rm::Image>()) return out = colourAlpha(i), true;
    if (auto* t = o.getComponent<rm::Text>()) return out = colourAlpha(t), true;
    return false;
}
} // namespace

void SimpleFade::onEnable() {
    // Found again on every enable, so a Panel assigned from outside is overwritten.
    Panel = rm::RectTransform::of(gameObject());
    rm::GameObject& target = Panel ? Panel->gameObject() : gameObject();
    rm::AlphaTarget alpha;
    if (!alphaOf(target, alpha)) {
        // The key holds the object's name, so objects sharing a name share one warning.
        rm::Log::once(rm::LogLevel::Warning, "SimpleFade:" + target.name(), "nothing to fade on " + target.name());
        return;
    }
    rm::TweenSettings s;
    s.duration = time;
    s.ease = easeType;
    rm::Tween::fade(target, alpha, alphaSizeTo, s, alphaSizeFrom);
}
