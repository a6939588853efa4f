/*
 * Turns an InputSource into a short string and back. Both directions use kKinds for the word
 * before the colon and the InputCodes name tables for the word after it, so a kind survives the
 * round trip only with a row in kKinds and a case in both switches. Parsing returns a complete
 * source or nullopt, never a half-filled one.
 */
#include "platform/engine/input/InputBinding.h"

#include <fmt/format.h>

#include <cstdlib>

namespace rm {
namespace {

struct KindName {
    InputSource::Kind kind;
    std::string_view name;
};
constexpr KindName kKinds[] = {
    {InputSource::Kind::Key, "key"},
    {InputSource::Kind::MouseButton, "mouse"},
    {InputSource::Kind::MouseAxis, "mouseaxis"},
    {InputSource::Kind::GamepadButton, "pad"},
    {InputSource::Kind::GamepadAxis, "padaxis"},
};

// A code outside its enum comes back as "Unknown", a name that codeFromName turns down for every
// kind.
std::string_view codeName(const InputSource& s) {
    switch (s.kind) {
    case InputSource::Kind::Key: return keyName(static_cast<Key>(s.code));
    case InputSource::Kind::MouseButton: return mouseButtonName(static_cast<MouseButton>(s.code));
    case InputSource::Kind::MouseAxis: return mouseAxisName(static_cast<MouseAxis>(s.code));
    case InputSource::Kind::GamepadButton: return gamepadButtonName(static_cast<GamepadButton>(s.code));
    case InputSource::Kind::GamepadAxis: return gamepadAxisName(static_cast<GamepadAxis>(s.code));
    }
    return "Unknown";
}

// The lookups return five different enum types; toInt folds them into the plain int that
// InputSource::code holds.
std::optional<int> codeFromName(InputSource::Kind kind, std::string_view name) {
    auto toInt = [](auto opt) -> std::optional<int> {
        if (!opt) return std::nullopt;
        return static_cast<int>(*opt);
    };
    switch (kind) {
    case InputSource::Kind::Key: return toInt(keyFromName(name));
    case InputSource::Kind::MouseButton: return toInt(mouseButtonFromName(name));
    case InputSource::Kind::MouseAxis: return toInt(mouseAxisFromName(name));
    case InputSource::Kind::GamepadButton: return toInt(gamepadButtonFromName(name));
    case InputSource::Kind::GamepadAxis: return toInt(gamepadAxisFromName(name));
    }
    return std::nullopt;
}

} // namespace

// LeftY with scale -0.5 becomes "-padaxis:LeftY*0.5": the sign goes in front and only the
// magnitude follows the star.
std::string InputSource::toString() const {
    std::string_view kindName = "key";
    for (const auto& k : kKinds)
        if (k.kind == kind) kindName = k.name;
    std::string text;
    if (scale < 0.0f) text += '-';
    text += kindName;
    text += ':';
    text += codeName(*this);
    // Only odd scales are spelled out, so the usual entries stay short.
    float magnitude = scale < 0.0f ? -scale : scale;
    if (magnitude != 1.0f) text += fmt::format("*{}", magnitude);
    return text;
}

std::optional<InputSource> InputSource::parse(std::string_view text) {
    InputSource s;
    bool negative = false;
    // The sign has to go first, because the kind name is compared whole and with exact case.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view kindName = text.substr(0, colon);
    std::string_view rest = text.substr(colon + 1);
    float magnitude = 1.0f;
    if (auto star = rest.find('*'); star != std::string_view::npos) {
        // strtof needs a terminated string, which a slice of a string_view is not, hence the copy.
        std::string number(rest.substr(star + 1));
        rest = rest.substr(0, star);
        char* end = nullptr;
        magnitude = std::strtof(number.c_str(), &end);
        // The end check rejects trailing text such as "1.5x". An empty number needs its own test,
        // since strtof then stops at the end too. NaN fails the negated comparison, and infinity
        // fails the upper bound.
        if (number.empty() || end != number.c_str() + number.size() || !(magnitude > 0.0f) || magnitude > 1e6f)
            return std::nullopt;
    }
    bool found = false;
    for (const auto& k : kKinds)
        if (k.name == kindName) {
            s.kind = k.kind;
            found = true;
        }
    if (!found) return std::nullopt;
    auto code = codeFromName(s.kind, rest);
    if (!code) return std::nullopt;
    s.code = *code;
    s.scale = negative ? -magnitude : magnitude;
    return s;
}

} // namespace rm
