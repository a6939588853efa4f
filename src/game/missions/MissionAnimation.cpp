#include "game/missions/MissionAnimation.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

void MissionAnimation::play(rm::GameObject* object, const std::string& state, int layer, float normalizedTime) {
    if (!object) return;
    rm::Log::debug(fmt::format("{}: play {} on layer {} from {}", object->name(), state, layer, normalizedTime));
}

void MissionAnimation::setTrigger(rm::GameObject* object, const std::string& name) {
    if (!object) return;
    rm::Log::debug(fmt::format("{}: trigger {}", object->name(), name));
}

void MissionAnimation::setInteger(rm::GameObject* object, const std::string& name, int value) {
    if (!object) return;
    rm::Log::debug(fmt::format("{}: {} = {}", object->name(), name, value));
}

void MissionAnimation::setEnabled(rm::GameObject* object, bool enabled) {
    if (!object) return;
    rm::Log::debug(fmt::format("{}: animator {}", object->name(), enabled ? "on" : "off"));
}
