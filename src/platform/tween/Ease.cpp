/*
 * Computes the easing curves and converts between curve types and their names. Ease::evaluate()
 * clamps progress and passes it to eval(), which picks the closed form in double precision before
 * the result is narrowed to float. The name table is indexed by the enum's value, so name() and
 * fromName() both depend on the two lists having the same order. An unknown type falls back to
 * linear in both directions of use: the curve and its name.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>

namespace rm {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The usual overshoot of back easing (about 10 %).
constexpr double kBack = 1.70158;

// Four pieces of one parabola, each shifted so its low point sits at a bounce: 0.75, 0.9375, then
// 0.984375. Since 2.75 squared is 7.5625, the first piece reaches exactly 1 at t = 1/2.75. At t =
// 0.5 the second piece gives about 0.0156 + 0.75 = 0.7656.
double outBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The in-out forms of the power curves: the in curve over the first half,
// its mirror over the second.
double inOutPow(double t, int p) {
    // The factor 2^(p-1) makes the first half end at 0.5, where the second begins. For p = 2, t =
    // 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? std::pow(2.0, p - 1) * std::pow(t, p) : 1.0 - std::pow(-2.0 * t + 2.0, p) / 2.0;
}

// Expects t already within 0..1: outside it the circular curves would take the root of a negative
// number.
double eval(EaseType type, double t) {
    switch (type) {
    case EaseType::Linear: return t;
    case EaseType::InQuad: return t * t;
    case EaseType::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
    case EaseType::InOutQuad: return inOutPow(t, 2);
    case EaseType::InCubic: return t * t * t;
    case EaseType::OutCubic: return 1.0 - std::pow(1.0 - t, 3);
    case EaseType::InOutCubic: return inOutPow(t, 3);
    case EaseType::InQuart: return std::pow(t, 4);
    case EaseType::OutQuart: return 1.0 - std::pow(1.0 - t, 4);
    case EaseType::InOutQuart: return inOutPow(t, 4);
    case EaseType::InQuint: return std::pow(t, 5);
    case EaseType::OutQuint: return 1.0 - std::pow(1.0 - t, 5);
    case EaseType::InOutQuint: return inOutPow(t, 5);
    case EaseType::InSine: return 1.0 - std::cos(t * kPi / 2.0);
    case EaseType::OutSine: return std::sin(t * kPi / 2.0);
    case EaseType::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
    // The exponential curves are pinned at the ends, where 2^-10 would leave a gap.
    case EaseType::InExpo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
    case EaseType::OutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case EaseType::InOutExpo:
        if (t <= 0.0) return 0.0;
        if (t >= 1.0) return 1.0;
        return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case EaseType::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case EaseType::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case EaseType::InOutCirc:
        return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                       : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
    // The in form is the out form turned around in both time and value; the in-out form below
    // squeezes one of each into half the time and half the height.
    case EaseType::InBounce: return 1.0 - outBounce(1.0 - t);
    case EaseType::OutBounce: return outBounce(t);
    case EaseType::InOutBounce:
        return t < 0.5 ? (1.0 - outBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + outBounce(2.0 * t - 1.0)) / 2.0;
    // The subtracted square wins early on, so the curve first dips below 0: at t = 0.5 it is about
    // 0.338 - 0.425 = -0.088. At t = 1 the terms leave exactly the 1 from kBack + 1.
    case EaseType::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
    case EaseType::OutBack: {
        // u runs from -1 to 0, which mirrors the in curve: t = 0.5 gives about 1.088.
        double u = t - 1.0;
        return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
    }
    case EaseType::InOutBack: {
        // Each half covers only half the distance, so the constant is enlarged to keep the
        // overshoot noticeable.
        constexpr double c = kBack * 1.525;
        return t < 0.5 ? (std::pow(2.0 * t, 2) * ((c + 1.0) * 2.0 * t - c)) / 2.0
                       : (std::pow(2.0 * t - 2.0, 2) * ((c + 1.0) * (t * 2.0 - 2.0) + c) + 2.0) / 2.0;
    }
    case EaseType::InElastic: {
        if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
        constexpr double c = 2.0 * kPi / 3.0;
        return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * c);
    }
    case EaseType::OutElastic: {
        // The ends are pinned because the decaying wave is not quite zero there: at t = 1 the
        // formula would give about 1.0005.
        if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
        constexpr double c = 2.0 * kPi / 3.0;
        return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * c) + 1.0;
    }
    case EaseType::InOutElastic: {
        if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
        constexpr double c = 2.0 * kPi / 4.5;
        // The halves meet at t = 0.5, where the sine is -1 and both expressions give 0.5.
        return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                       : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0 + 1.0;
    }
    case EaseType::Spring:
        // The power term fades the wobble to nothing at t = 1, while the last factor falls from
        // 2.2 to 1, so the curve lands on 1.
        return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) * (1.0 + 1.2 * (1.0 - t));
    case EaseType::Shake:
        // Returned outright because the sine of a rounded 2 pi is not exactly 0.
        if (t >= 1.0) return 0.0;
        return std::sin(2.0 * kPi * t);
    case EaseType::Punch:
        // Without the pin the curve would stop at about 0.0008 instead of 0, and the tweened value
        // would not return fully.
        if (t <= 0.0 || t >= 1.0) return 0.0;
        return std::pow(2.0, -10.0 * t) * std::sin(t * 2.0 * kPi / 0.3);
    case EaseType::Count: break;
    }
    return t;
}

// Must follow the order of EaseType, since positions are cast to and from the enum.
constexpr std::array<std::string_view, static_cast<size_t>(EaseType::Count)> kNames = {
    "linear",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "spring", "shake", "punch",
};
// A forgotten name would leave the last element empty and fail here. Two swapped names would still
// pass.
static_assert(kNames.back() == "punch");

// The casts to unsigned char matter because std::tolower is undefined for negative values other
// than EOF.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

float Ease::evaluate(EaseType type, float t) {
    if (!(t > 0.0f)) t = 0.0f;  // NaN reads as the start
    if (t > 1.0f) t = 1.0f;
    return static_cast<float>(eval(type, static_cast<double>(t)));
}

bool Ease::returnsToStart(EaseType type) { return type == EaseType::Shake || type == EaseType::Punch; }

std::string_view Ease::name(EaseType type) {
    auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{"linear"};
}

std::optional<EaseType> Ease::fromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        std::string_view n = kNames[i];
        if (sameName(n, name)) return static_cast<EaseType>(i);
        // Drops the prefix from the table's name, not the caller's, so "InQuad" matches
        // "easeInQuad".
        if (n.substr(0, 4) == "ease" && sameName(n.substr(4), name)) return static_cast<EaseType>(i);
    }
    return std::nullopt;
}

} // namespace rm
