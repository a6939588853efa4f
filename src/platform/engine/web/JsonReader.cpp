#include "platform/engine/web/JsonReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace rm {

bool JsonReader::parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    using nlohmann::json;
    out = nullptr;
    bool tooDeep = false;
    // `depth` is how many containers enclose the one starting; a refused
    // container is dropped whole, so nothing deep is ever built.
    json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
            if (depth + 1 > maxDepth) {
                tooDeep = true;
                return false;
            }
        }
        return true;
    };
    json parsed;
    try {
        parsed = json::parse(text.begin(), text.end(), limit, true, false);
    } catch (const json::parse_error& e) {
        error = fmt::format("not valid JSON (at byte {})", e.byte);
        return false;
    } catch (const json::exception&) {
        error = "not valid JSON";
        return false;
    }
    if (tooDeep) {
        error = fmt::format("JSON nested deeper than {} levels", maxDepth);
        return false;
    }
    out = std::move(parsed);
    return true;
}

} // namespace rm
