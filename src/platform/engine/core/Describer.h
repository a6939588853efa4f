/*
 * Abstract sink for named values, objects and arrays; the float, long and const char* overloads
 * convert and forward to the virtual ones an implementation supplies.
 */
#pragma once
// Receives the fields a component chooses to show in the scripted `dump`.

#include <string_view>

namespace rm {

class Describer {
public:
    virtual ~Describer() = default;
    virtual void field(std::string_view key, int v) = 0;
    virtual void field(std::string_view key, double v) = 0;
    virtual void field(std::string_view key, bool v) = 0;
    virtual void field(std::string_view key, std::string_view v) = 0;
    void field(std::string_view key, float v) { field(key, double(v)); }
    void field(std::string_view key, long v) { field(key, int(v)); }
    // Without this overload a string literal would convert to bool; null becomes empty text.
    void field(std::string_view key, const char* v) { field(key, std::string_view(v ? v : "")); }
    virtual void beginObject(std::string_view key) = 0;
    virtual void endObject() = 0;
    virtual void beginArray(std::string_view key) = 0;
    virtual void endArray() = 0;
};

} // namespace rm
