#pragma once
// The standard easing curves, usable on their own.
//
// evaluate(type, t) maps progress t in 0..1 to the eased fraction: 0 at the
// start, 1 at the end, with back and elastic overshooting on the way. The
// in/out/in-out families are the classic closed forms every tween library
// ships. Three curves are different in kind:
//   Spring  settles on 1 with a few decaying wobbles;
//   Shake   one full swing, 0 -> 1 -> -1 -> 0 at t = 0, 1/4, 3/4, 1 (sin 2 pi t);
//   Punch   a hit that springs back: 2^(-10t) sin(2 pi t / 0.3), 0 at both ends.
// Shake and punch end where they started, so a tween run on them moves by
// (to - from) times the curve and comes back to `from`.

#include <optional>
#include <string_view>

namespace rm {

enum class EaseType {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    Spring, Shake, Punch,
    Count
};

class Ease {
public:
    // t is clamped to 0..1.
    static float evaluate(EaseType type, float t);
    // True for the curves that end where they started (shake, punch).
    static bool returnsToStart(EaseType type);
    // "linear", "easeInQuad", ..., "spring", "shake", "punch".
    static std::string_view name(EaseType type);
    // Accepts those names with or without the "ease" prefix, any case.
    static std::optional<EaseType> fromName(std::string_view name);
};

} // namespace rm
