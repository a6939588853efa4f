#pragma once
// Validating reads of a JSON data file. Every accessor checks one value and,
// on the first fault, records "file: $.json.path: expected ..." and keeps
// returning defaults, so a loader reads straight through and reports the
// first thing wrong. Include only from loader sources: it pulls in
// nlohmann/json.hpp.

#include "platform/engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace rm {

class DataReader {
public:
    using Json = nlohmann::json;

    // Data files are small; these bound what a hostile one can cost.
    static constexpr size_t kMaxFileBytes = size_t(8) << 20;
    static constexpr int kMaxDepth = 32;
    // Metres from the origin a position may lie: far enough for any map,
    // near enough that physics, nav tiles and float precision still work.
    static constexpr float kWorldLimit = 2000.0f;

    explicit DataReader(std::string file) : m_file(std::move(file)) {}

    // Parses the text; false (with the fault recorded, line and column
    // included) when it is not JSON, too large or nested too deep.
    bool parse(std::string_view text, Json& out);
    // Reads a regular file of bounded size and parses it.
    bool parseFile(const std::string& path, Json& out);

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Records a fault at `path` unless one is already recorded.
    void fail(const std::string& path, std::string_view expected);

    static std::string at(const std::string& path, std::string_view key) { return path + "." + std::string(key); }
    static std::string at(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

    // The member `key` of `obj`; null when absent. `obj` must be an object.
    const Json* member(const Json& obj, const std::string& path, std::string_view key, bool required);
    bool requireObject(const Json& v, const std::string& path);
    // An array (possibly empty unless minSize says otherwise).
    const Json* array(const Json& obj, const std::string& path, std::string_view key, bool required, size_t minSize = 0);

    int getInt(const Json& obj, const std::string& path, std::string_view key, int def, bool required = false,
               int min = INT32_MIN, int max = INT32_MAX);
    float getFloat(const Json& obj, const std::string& path, std::string_view key, float def, bool required = false,
                   float min = -1e30f, float max = 1e30f);
    bool getBool(const Json& obj, const std::string& path, std::string_view key, bool def, bool required = false);
    std::string getString(const Json& obj, const std::string& path, std::string_view key, std::string def,
                          bool required = false);
    // One of `choices`; returns its index, or `def` when absent.
    int getEnum(const Json& obj, const std::string& path, std::string_view key, const std::vector<std::string>& choices,
                int def, bool required = false);
    Vec3 getVec3(const Json& obj, const std::string& path, std::string_view key, Vec3 def, bool required = false);
    Vec3 readVec3(const Json& v, const std::string& path);
    // A point in the world: three numbers within kWorldLimit of the origin.
    Vec3 getPosition(const Json& obj, const std::string& path, std::string_view key, Vec3 def, bool required = false);
    Vec3 readPosition(const Json& v, const std::string& path);
    // An array of at most `maxSize` entries.
    const Json* boundedArray(const Json& obj, const std::string& path, std::string_view key, bool required,
                             size_t minSize, size_t maxSize);

private:
    std::string m_file;
    std::string m_error;
};

} // namespace rm
