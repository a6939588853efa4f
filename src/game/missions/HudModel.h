#pragma once
// What the HUD shows, kept apart from how: a label's text and an image's
// drawing state and fill live here, on the object that shows them. The
// views on the UI toolkit copy them onto their Text and Image.

#include "platform/engine/core/Ref.h"

#include <string>
#include <string_view>

namespace rm { class GameObject; }

struct HudLabel {
    rm::Ref<rm::GameObject> object;
    std::string text;
};

struct HudImage {
    rm::Ref<rm::GameObject> object;
    bool drawn = true;
    float fillAmount = 1.0f;
};

// A gun's own open sights (no scope tube), seen on its model: the HUD draws
// nothing of the zoom overlay for them and the gun stays in view, aimed.
inline bool isOpenSight(std::string_view sprite) { return sprite.empty() || sprite == "scope_iron"; }

struct HudSlider {
    rm::Ref<rm::GameObject> object;
    float value = 0.0f;
};
