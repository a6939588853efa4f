#pragma once
// The data of an animator: parameters, layers, states and transitions.
//
// One controller is shared by every character that uses it; each Animator
// keeps its own parameter values and state times. A state has a length in
// seconds, a loop flag, a speed, an optional clip that drives transforms,
// and a tag that pose code reads ("Idle", "Move", "Fire", "Death", ...).
// Transitions leave a state (or any state of the layer) when all their
// conditions hold and, with an exit time, once the state's normalised time
// has reached it. A transition consumes the triggers its conditions read.

#include "platform/engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,       // bool true, or trigger set
    IfNot,    // bool false
    Greater,  // float or int above threshold
    Less,     // float or int below threshold
    Equals,   // int equal to threshold
    NotEqual, // int not equal to threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised time of the source state
    float duration = 0.1f;            // cross-fade seconds
    float offset = 0.0f;              // normalised time the destination starts at
    bool canTransitionToSelf = false; // any-state transitions only

    AnimatorTransition& when(std::string parameter, AnimatorConditionMode mode, float threshold = 0.0f);
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f; // seconds; a clip's length is used when this is <= 0
    bool loop = true;
    float speed = 1.0f;
    std::string tag;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<AnimatorTransition> transitions;

    float effectiveLength() const;
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1.0f;
    bool ikPass = true;       // whether onAnimatorIK(layer) is called for it
    std::string defaultState; // empty: the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> anyState;

    const AnimatorStateDef* find(std::string_view state) const;
    int indexOf(std::string_view state) const;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    const std::string& name() const { return m_name; }

    AnimatorController& addParameter(std::string name, AnimatorParameterType type);
    AnimatorController& addFloat(std::string name, float value = 0.0f);
    AnimatorController& addInt(std::string name, int value = 0);
    AnimatorController& addBool(std::string name, bool value = false);
    AnimatorController& addTrigger(std::string name);

    // Layer 0 exists from the start.
    AnimatorLayerDef& layer(int index = 0);
    AnimatorLayerDef& addLayer(std::string name, float weight = 1.0f);
    AnimatorStateDef& addState(AnimatorStateDef state, int layer = 0);
    // A transition from `from` ("" or "Any" adds an any-state transition).
    // Returned references hold until the next add on the same layer.
    AnimatorTransition& addTransition(std::string_view from, std::string to, float duration = 0.1f, int layer = 0);

    const std::vector<AnimatorParameterDef>& parameters() const { return m_parameters; }
    const std::vector<AnimatorLayerDef>& layers() const { return m_layers; }
    const AnimatorParameterDef* parameter(std::string_view name) const;

    // Faults a scene author would want to hear about: transitions to unknown
    // states, conditions on unknown parameters or of the wrong kind. Empty when sound.
    std::vector<std::string> validate() const;

private:
    std::string m_name;
    std::vector<AnimatorParameterDef> m_parameters;
    std::vector<AnimatorLayerDef> m_layers;
};

} // namespace rm
