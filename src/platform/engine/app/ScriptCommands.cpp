/*
 * Keeps named handlers in a map, cuts script lines into words and converts words to numbers. A
 * line goes through split(), then its name and arguments go to run(), which passes back the
 * handler's own message.
 */
#include "platform/engine/app/ScriptCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace rm {

void ScriptCommands::add(std::string name, std::string usage, Fn fn) {
    // Adding a name twice replaces the earlier command.
    m_commands[std::move(name)] = Command{std::move(usage), std::move(fn)};
}

std::string ScriptCommands::run(ScriptContext& ctx, const std::string& name, const Args& args) const {
    auto it = m_commands.find(name);
    if (it == m_commands.end()) return "unknown command '" + name + "'";
    return it->second.fn(ctx, args);
}

std::string ScriptCommands::usage(const std::string& name) const {
    auto it = m_commands.find(name);
    return it == m_commands.end() ? std::string() : "usage: " + it->second.usage;
}

// Quotes may open mid-word: a"b c"d is the single word ab cd. The error is only written on
// failure, so pass in an empty string; the words gathered so far are returned either way.
ScriptCommands::Args ScriptCommands::split(const std::string& line, std::string& error) {
    Args out;
    std::string cur;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else {
                cur += c;
            }
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            quoted = true;
            // Makes "" count as an empty argument.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) out.push_back(std::move(cur));
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) error = "unclosed quote";
    if (inWord) out.push_back(std::move(cur));
    return out;
}

bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The whole text must be used up, so 1.5x fails, as do out-of-range values and inf; out is
    // then left untouched.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The explicit range check matters where long is wider than int: 3000000000 fits the former
    // but is refused.
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

} // namespace rm
