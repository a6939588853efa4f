/*
 * Turns a command word and its argument text into a single feeding call on the input system. run
 * picks the parser by word, and the parser splits or trims the text and checks it before it feeds
 * anything. A refused line therefore leaves the input state alone and comes back as an error
 * message. Parsing works on views into the caller's text, which must stay alive until the call
 * returns.
 */
#include "platform/engine/input/ScriptedInput.h"

#include "platform/engine/input/InputSystem.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace rm {
namespace {

// Splits on runs of blanks and line ends. The returned views point into s, so they must not
// outlive its text.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
        size_t start = i;
        while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
        // Trailing blanks leave start at the end of the text. Without this test "W down " would
        // give a third, empty word and fail the word counts below.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Strips the ends only, so the inner space of "Mouse X" survives. Line ends are removed at the
// back alone, where a line read from a file may carry them.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool parseFloat(std::string_view text, float& out) {
    // strtof needs a terminating zero, which a view does not promise, hence the copy.
    std::string t(text);
    if (t.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    // The whole text must be used up, so "1.5x" is refused. The finite test turns away "nan",
    // "inf" and overflows such as "1e99". out is written only on success.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Accepts a minus sign but no plus sign or leading blank, and fails on overflow. out may be
// changed even on failure: "12a" stores 12 and then returns false.
bool parseInt(std::string_view text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

} // namespace

// Keep this list in step with run: a word accepted only here would end in the unknown command
// message.
bool ScriptedInput::handles(std::string_view c) {
    return c == "press" || c == "release" || c == "axis" || c == "key" || c == "touch";
}

std::string ScriptedInput::run(std::string_view command, std::string_view args) {
    if (command == "press") return press(args);
    if (command == "release") return release(args);
    if (command == "axis") return axis(args);
    if (command == "key") return key(args);
    if (command == "touch") return touch(args);
    return fmt::format("unknown input command '{}'", command);
}

std::string ScriptedInput::run(std::string_view command, const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args) {
        // The space goes between words, so "Mouse X" and "1" join to "Mouse X 1", which axis can
        // split again at its last blank.
        if (!line.empty()) line += ' ';
        line += a;
    }
    return run(command, line);
}

std::string ScriptedInput::padButton(std::string_view command, std::string_view name, bool down) {
    auto b = gamepadButtonFromName(name);
    if (!b) return fmt::format("{}: no gamepad button named '{}'", command, name);
    m_input.gamepadButton(kPad, *b, down);
    return {};
}

// Input names may hold spaces ("Mouse X"), so a name is the whole rest.
std::string ScriptedInput::press(std::string_view args) {
    auto name = trim(args);
    if (name.empty()) return "press: expected an input name";
    // The prefix is tested before the bindings are asked, so a named input starting with "pad:"
    // cannot be reached from here.
    if (name.starts_with("pad:")) return padButton("press", name.substr(4), true);
    if (!m_input.setScriptedButton(name, true)) return fmt::format("press: no input named '{}'", name);
    return {};
}

std::string ScriptedInput::release(std::string_view args) {
    auto name = trim(args);
    if (name.empty()) return "release: expected an input name";
    if (name.starts_with("pad:")) return padButton("release", name.substr(4), false);
    if (!m_input.setScriptedButton(name, false)) return fmt::format("release: no input named '{}'", name);
    return {};
}

std::string ScriptedInput::axis(std::string_view args) {
    args = trim(args);
    // The value is the last word and the rest is the name: "Mouse X 0.5" gives "Mouse X" and
    // "0.5". The trim above matters, as a trailing blank would otherwise be taken for the split.
    auto space = args.find_last_of(" \t");
    if (space == std::string_view::npos) return "axis: expected NAME VALUE";
    auto name = trim(args.substr(0, space));
    auto valueText = args.substr(space + 1);
    float value = 0.0f;
    if (!parseFloat(valueText, value)) return fmt::format("axis: '{}' is not a number", valueText);
    // A stick ends at full travel; a mouse moves further, but not without bound.
    const float limit = name.starts_with("padaxis:") ? 1.0f : 10000.0f;
    // NaN would slip through both comparisons, but parseFloat has already refused it.
    if (value < -limit || value > limit) return fmt::format("axis: {} is out of range (from -{} to {})", valueText, limit, limit);
    if (name.starts_with("padaxis:")) {
        auto a = gamepadAxisFromName(name.substr(8));
        if (!a) return fmt::format("axis: no gamepad axis named '{}'", name.substr(8));
        m_input.gamepadAxis(kPad, *a, value);
        return {};
    }
    // Asked first so that an unknown name gets its message; the result of setScriptedAxis is then
    // not needed.
    if (!m_input.hasInput(name)) return fmt::format("axis: no input named '{}'", name);
    m_input.setScriptedAxis(name, value);
    return {};
}

std::string ScriptedInput::key(std::string_view args) {
    auto w = words(args);
    if (w.size() != 2) return "key: expected KEYNAME down|up";
    auto k = keyFromName(w[0]);
    if (!k) return fmt::format("key: no key named '{}'", w[0]);
    if (w[1] == "down") m_input.keyDown(*k);
    else if (w[1] == "up") m_input.keyUp(*k);
    else return fmt::format("key: expected down or up, not '{}'", w[1]);
    return {};
}

std::string ScriptedInput::touch(std::string_view args) {
    auto w = words(args);
    if (w.size() != 4) return "touch: expected ID began|moved|stationary|ended X Y";
    int id = 0;
    if (!parseInt(w[0], id)) return fmt::format("touch: '{}' is not a finger id", w[0]);
    TouchPhase phase;
    if (w[1] == "began") phase = TouchPhase::Began;
    else if (w[1] == "moved") phase = TouchPhase::Moved;
    else if (w[1] == "stationary") phase = TouchPhase::Stationary;
    else if (w[1] == "ended") phase = TouchPhase::Ended;
    else if (w[1] == "canceled" || w[1] == "cancelled") phase = TouchPhase::Canceled;
    else return fmt::format("touch: '{}' is not a phase (began, moved, stationary, ended)", w[1]);
    float x = 0.0f, y = 0.0f;
    if (!parseFloat(w[2], x) || !parseFloat(w[3], y))
        return fmt::format("touch: '{} {}' is not a position", w[2], w[3]);
    // InputSystem::touch quietly ignores a move for a finger that is not down and takes a second
    // Began as a move. A script gets an error for either instead, so a mistake in its order of
    // touches shows.
    bool down = m_input.isFingerDown(id);
    if (phase == TouchPhase::Began && down) return fmt::format("touch: finger {} is already down", id);
    if (phase != TouchPhase::Began && !down) return fmt::format("touch: finger {} is not down", id);
    m_input.touch(id, phase, x, y);
    return {};
}

} // namespace rm
