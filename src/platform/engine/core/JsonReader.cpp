#include "platform/engine/core/JsonReader.h"

#include "platform/engine/core/BoundedFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace rm {
namespace {

// The offset where containers first nest deeper than maxDepth, or npos.
// Brackets outside strings are exactly the containers of valid JSON; on text
// that is not JSON the parser reports the fault anyway.
size_t tooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The grammar's words after "expected" in the parser's message: they never
// hold the input itself, unlike the "last read" part before them.
std::string expectation(const char* what) {
    std::string_view msg(what);
    const size_t at = msg.rfind("; expected ");
    if (at == std::string_view::npos) return {};
    return std::string(msg.substr(at + 11));
}

} // namespace

std::string JsonReader::place(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    const size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

bool JsonReader::parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth, size_t maxBytes) {
    using nlohmann::json;
    out = nullptr;
    if (text.size() > maxBytes) {
        error = fmt::format("larger than {} bytes", maxBytes);
        return false;
    }
    if (size_t at = tooDeepAt(text, maxDepth); at != std::string_view::npos) {
        error = fmt::format("{}: JSON nested deeper than {} levels", place(text, at), maxDepth);
        return false;
    }
    json parsed;
    try {
        parsed = json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const json::parse_error& e) {
        // The offset is one past the character that broke the text.
        const size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string want = expectation(e.what());
        error = fmt::format("{}: not valid JSON{}", place(text, at), want.empty() ? "" : " (expected " + want + ")");
        return false;
    } catch (const json::exception&) {
        error = "not valid JSON";
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool JsonReader::parseFile(const std::string& path, nlohmann::json& out, std::string& error, int maxDepth,
                           size_t maxBytes, int* readResult) {
    out = nullptr;
    std::string text;
    const int r = BoundedFile::read(path, text, maxBytes);
    if (readResult) *readResult = r;
    if (r != 0) {
        error = path + ": " + BoundedFile::describe(r, maxBytes);
        return false;
    }
    if (!parse(text, out, error, maxDepth, maxBytes)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace rm
