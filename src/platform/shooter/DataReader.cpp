/*
 * Reads typed values out of parsed JSON and keeps only the first fault. Loaders start with parse
 * or parseFile, then pass each object with its path to the getters, which fetch through member.
 * Once m_error is set, member returns null, so later getters fall back to their defaults. A loader
 * must therefore ask failed() before it uses what it read.
 */
#include "platform/shooter/DataReader.h"

#include "platform/engine/core/BoundedFile.h"
#include "platform/engine/core/JsonReader.h"

#include <fmt/format.h>

#include <cmath>

namespace rm {

// Later faults are dropped, since they may only follow from the first. A bad third entry of a list
// reads like "file: $.list[2]: expected an object".
void DataReader::fail(const std::string& path, std::string_view expected) {
    if (failed()) return;
    m_error = m_file + ": " + path + ": expected " + std::string(expected);
}

// The parser's own message is stored as it is, because fail would add a path and "expected" to it.
// The root must be an object, as the getters look members up by key.
bool DataReader::parse(std::string_view text, Json& out) {
    std::string error;
    if (!JsonReader::parse(text, out, error, kMaxDepth, kMaxFileBytes)) {
        if (!failed()) m_error = m_file + ": " + error;
        return false;
    }
    return requireObject(out, "$");
}

bool DataReader::parseFile(const std::string& path, Json& out) {
    std::string text;
    // A non-zero result is an error code, which describe turns into words for the message.
    if (int r = BoundedFile::read(path, text, kMaxFileBytes)) {
        fail("$", "a readable regular file of at most " + std::to_string(kMaxFileBytes) + " bytes (" +
                      BoundedFile::describe(r, kMaxFileBytes) + ")");
        return false;
    }
    return parse(text, out);
}

bool DataReader::requireObject(const Json& v, const std::string& path) {
    if (v.is_object()) return true;
    fail(path, "an object");
    return false;
}

// An explicit null counts as missing. A null result can mean absent, already failed, or `obj` not
// being an object; only a missing required key records a fault here.
const DataReader::Json* DataReader::member(const Json& obj, const std::string& path, std::string_view key,
                                           bool required) {
    if (failed() || !obj.is_object()) return nullptr;
    auto it = obj.find(std::string(key));
    if (it == obj.end() || it->is_null()) {
        if (required) fail(at(path, key), "a value (it is missing)");
        return nullptr;
    }
    return &*it;
}

const DataReader::Json* DataReader::array(const Json& obj, const std::string& path, std::string_view key,
                                          bool required, size_t minSize) {
    const Json* v = member(obj, path, key, required);
    if (!v) {
        // Reached without a fault only when `obj` is not an object, which member passes over in
        // silence.
        if (required && minSize > 0 && !failed()) fail(at(path, key), "an array");
        return nullptr;
    }
    if (!v->is_array()) {
        fail(at(path, key), "an array");
        return nullptr;
    }
    if (v->size() < minSize) {
        fail(at(path, key), "an array of at least " + std::to_string(minSize) + " entries");
        return nullptr;
    }
    return v;
}

int DataReader::getInt(const Json& obj, const std::string& path, std::string_view key, int def, bool required,
                       int min, int max) {
    const Json* v = member(obj, path, key, required);
    if (!v) return def;
    // The range is tested as long long, before narrowing: 3000000000 is refused as too big instead
    // of wrapping to a negative int. A number held as a float is refused too, even 2.0.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
        std::string what = "an integer";
        // A limit left at its default is not worth naming: min 1 with no max reads "an integer of
        // at least 1".
        if (min != INT32_MIN && max != INT32_MAX) what += " from " + std::to_string(min) + " to " + std::to_string(max);
        else if (min != INT32_MIN) what += " of at least " + std::to_string(min);
        else if (max != INT32_MAX) what += " of at most " + std::to_string(max);
        fail(at(path, key), what);
        return def;
    }
    return int(v->get<long long>());
}

float DataReader::getFloat(const Json& obj, const std::string& path, std::string_view key, float def, bool required,
                           float min, float max) {
    const Json* v = member(obj, path, key, required);
    if (!v) return def;
    // Anything that is not a number becomes NAN, so the single finite test below refuses it along
    // with real infinities. The range is checked as double; with the default limits the final cast
    // to float cannot overflow.
    double d = v->is_number() ? v->get<double>() : NAN;
    if (!std::isfinite(d) || d < min || d > max) {
        std::string what = "a number";
        // The defaults are -1e30 and 1e30, so a limit beyond 1e29 in size is taken as not set and
        // left out of the message.
        if (min > -1e29f && max < 1e29f) what += fmt::format(" from {} to {}", min, max);
        else if (min > -1e29f) what += fmt::format(" of at least {}", min);
        else if (max < 1e29f) what += fmt::format(" of at most {}", max);
        fail(at(path, key), what);
        return def;
    }
    return float(d);
}

bool DataReader::getBool(const Json& obj, const std::string& path, std::string_view key, bool def, bool required) {
    const Json* v = member(obj, path, key, required);
    if (!v) return def;
    if (!v->is_boolean()) {
        fail(at(path, key), "true or false");
        return def;
    }
    return v->get<bool>();
}

std::string DataReader::getString(const Json& obj, const std::string& path, std::string_view key, std::string def,
                                  bool required) {
    const Json* v = member(obj, path, key, required);
    if (!v) return def;
    if (!v->is_string()) {
        fail(at(path, key), "a string");
        return def;
    }
    return v->get<std::string>();
}

// The match is exact, case included, and the result is the position in `choices`, so their order
// must agree with what the caller does with the index.
int DataReader::getEnum(const Json& obj, const std::string& path, std::string_view key,
                        const std::vector<std::string>& choices, int def, bool required) {
    const Json* v = member(obj, path, key, required);
    if (!v) return def;
    if (v->is_string())
        for (size_t i = 0; i < choices.size(); ++i)
            if (v->get<std::string>() == choices[i]) return int(i);
    // A value that is not a string ends up here as well. With choices a and b the text is: one of
    // "a", "b".
    std::string what = "one of";
    for (size_t i = 0; i < choices.size(); ++i) what += (i ? ", \"" : " \"") + choices[i] + "\"";
    fail(at(path, key), what);
    return def;
}

Vec3 DataReader::readVec3(const Json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        fail(path, "an array of three numbers");
        return Vec3(0.0f);
    }
    Vec3 out(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    // Checked after narrowing to float: 1e39 is a fine double but too large for a float.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) {
        fail(path, "an array of three finite numbers");
        return Vec3(0.0f);
    }
    return out;
}

// The limit holds for each axis separately, so the allowed space is a cube: a point at 2000 on all
// three axes passes, though it lies about 3464 m from the origin.
Vec3 DataReader::readPosition(const Json& v, const std::string& path) {
    Vec3 p = readVec3(v, path);
    // Also true for a fault recorded before this call, in which case a good value comes back as
    // zero too.
    if (failed()) return Vec3(0.0f);
    if (std::fabs(p.x) > kWorldLimit || std::fabs(p.y) > kWorldLimit || std::fabs(p.z) > kWorldLimit) {
        fail(path, fmt::format("a position within {} m of the origin", kWorldLimit));
        return Vec3(0.0f);
    }
    return p;
}

Vec3 DataReader::getPosition(const Json& obj, const std::string& path, std::string_view key, Vec3 def, bool required) {
    const Json* v = member(obj, path, key, required);
    if (!v) return def;
    Vec3 out = readPosition(*v, at(path, key));
    // The read gives zero on a fault; the caller's default replaces it. No earlier fault can be
    // the cause, as member would have returned null.
    return failed() ? def : out;
}

// The lower bound is checked by array, the upper one here. An optional array that is absent gives
// null without a fault, so only failed() tells it from a bad one.
const DataReader::Json* DataReader::boundedArray(const Json& obj, const std::string& path, std::string_view key,
                                                 bool required, size_t minSize, size_t maxSize) {
    const Json* v = array(obj, path, key, required, minSize);
    if (v && v->size() > maxSize) {
        fail(at(path, key), "an array of at most " + std::to_string(maxSize) + " entries");
        return nullptr;
    }
    return v;
}

Vec3 DataReader::getVec3(const Json& obj, const std::string& path, std::string_view key, Vec3 def, bool required) {
    const Json* v = member(obj, path, key, required);
    if (!v) return def;
    Vec3 out = readVec3(*v, at(path, key));
    return failed() ? def : out;
}

} // namespace rm
