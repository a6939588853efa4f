#pragma once
// The single optional argument of a by-name message ("Damage" 25.0f, "pickAmmo" 12).

#include "platform/engine/core/Math.h"

#include <string>
#include <variant>

namespace rm {

class GameObject;

class MessageArg {
public:
    MessageArg() = default;
    MessageArg(int v) : m_v(v) {}
    MessageArg(float v) : m_v(v) {}
    MessageArg(double v) : m_v(float(v)) {}
    MessageArg(bool v) : m_v(v) {}
    MessageArg(const char* v) : m_v(std::string(v)) {}
    MessageArg(std::string v) : m_v(std::move(v)) {}
    MessageArg(Vec3 v) : m_v(v) {}
    MessageArg(GameObject* v) : m_v(v) {}

    bool empty() const { return std::holds_alternative<std::monostate>(m_v); }
    // Numbers convert between int and float; anything else reads as `def`.
    float asFloat(float def = 0.0f) const;
    int asInt(int def = 0) const;
    bool asBool(bool def = false) const;
    std::string asString(const std::string& def = {}) const;
    Vec3 asVec3(Vec3 def = {}) const;
    GameObject* asObject() const;

private:
    std::variant<std::monostate, int, float, bool, std::string, Vec3, GameObject*> m_v;
};

} // namespace rm
