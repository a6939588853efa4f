#pragma once
// The mission code's few calls into animators it does not own (the train's
// environment animation, the jeep's wave trigger, the hostage scene's
// captor and hostage): made on the animator the object carries, skipped
// when it carries none.

#include <string>

namespace rm { class GameObject; }

class MissionAnimation {
public:
    static void play(rm::GameObject* object, const std::string& state, int layer, float normalizedTime);
    static void setTrigger(rm::GameObject* object, const std::string& name);
    static void setInteger(rm::GameObject* object, const std::string& name, int value);
    static void setEnabled(rm::GameObject* object, bool enabled);
};
