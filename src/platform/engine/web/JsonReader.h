#pragma once
// Reading JSON that comes from outside (the network, data files): a size
// the caller already capped, and a nesting depth we cap here, so a hostile
// answer costs neither the stack nor the heap. Error texts give the place,
// never the text around it (it might hold a secret).

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace rm {

class JsonReader {
public:
    static constexpr int kDefaultMaxDepth = 32;

    // False, with `error` set and `out` null, when the text is not JSON or
    // nests arrays and objects deeper than maxDepth.
    static bool parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kDefaultMaxDepth);
};

} // namespace rm
