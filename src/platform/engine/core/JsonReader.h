#pragma once
// Reading JSON that comes from outside (the network, data files, the user's
// folders): a size and a nesting depth we cap here, so a hostile text costs
// neither the stack nor the heap, and a fault comes back with its line and
// column. Error texts give the place, never the text around it (it might
// hold a secret).

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace rm {

class JsonReader {
public:
    static constexpr int kDefaultMaxDepth = 32;
    static constexpr size_t kDefaultMaxBytes = size_t(4) << 20;

    // False, with `error` set ("line 3, column 7: ...") and `out` null, when
    // the text is longer than maxBytes, is not JSON, or nests arrays and
    // objects deeper than maxDepth.
    static bool parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kDefaultMaxDepth,
                      size_t maxBytes = kDefaultMaxBytes);
    // Reads a regular file of at most maxBytes, then parses it; the error
    // starts with the file's name. `readResult` gets BoundedFile::read's
    // result (ENOENT: there is no such file).
    static bool parseFile(const std::string& path, nlohmann::json& out, std::string& error,
                          int maxDepth = kDefaultMaxDepth, size_t maxBytes = kDefaultMaxBytes,
                          int* readResult = nullptr);

    // "line L, column C" of a byte offset (both from 1).
    static std::string place(std::string_view text, size_t offset);
};

} // namespace rm
