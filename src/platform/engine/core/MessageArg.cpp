/*
 * Reads a message argument as the type the handler asks for, falling back to a default when the
 * stored type does not fit. Only int and float convert into each other.
 */
#include "platform/engine/core/MessageArg.h"

namespace rm {

float MessageArg::asFloat(float def) const {
    if (auto p = std::get_if<float>(&m_v)) return *p;
    if (auto p = std::get_if<int>(&m_v)) return float(*p);
    return def;
}
int MessageArg::asInt(int def) const {
    if (auto p = std::get_if<int>(&m_v)) return *p;
    // Drops the fraction: 2.9 reads as 2.
    if (auto p = std::get_if<float>(&m_v)) return int(*p);
    return def;
}
bool MessageArg::asBool(bool def) const {
    // A stored number is not taken as a bool: int 1 gives `def`.
    if (auto p = std::get_if<bool>(&m_v)) return *p;
    return def;
}
std::string MessageArg::asString(const std::string& def) const {
    if (auto p = std::get_if<std::string>(&m_v)) return *p;
    return def;
}
Vec3 MessageArg::asVec3(Vec3 def) const {
    if (auto p = std::get_if<Vec3>(&m_v)) return *p;
    return def;
}
GameObject* MessageArg::asObject() const {
    if (auto p = std::get_if<GameObject*>(&m_v)) return *p;
    return nullptr;
}

} // namespace rm
