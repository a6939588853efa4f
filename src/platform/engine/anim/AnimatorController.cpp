/*
 * Builds and checks the shared description that animator machines run from. A controller starts
 * with one layer, and parameters, states and transitions are then added by name; adding an
 * existing parameter or state again updates it in place, so its index stays the same. Transitions
 * store the target's name rather than a pointer, so they may be added before their target exists.
 * Mismatched names and types are looked for by validate, once everything is in place.
 */
#include "platform/engine/anim/AnimatorController.h"

#include <fmt/format.h>

namespace rm {

AnimatorTransition& AnimatorTransition::when(std::string parameter, AnimatorConditionMode mode, float threshold) {
    conditions.push_back(AnimatorCondition{std::move(parameter), mode, threshold});
    return *this;
}

float AnimatorStateDef::effectiveLength() const {
    // A positive length wins over the clip: with the default of 1 second, a clip of 2.5 seconds
    // still gives 1. Zero comes back when neither is positive, and callers have to test for it
    // before dividing.
    if (length > 0.0f)
        return length;
    return clip && clip->length > 0.0f ? clip->length : 0.0f;
}

const AnimatorStateDef* AnimatorLayerDef::find(std::string_view state) const {
    const int i = indexOf(state);
    // The pointer goes into the states vector and can dangle once a state is added.
    return i < 0 ? nullptr : &states[size_t(i)];
}

int AnimatorLayerDef::indexOf(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state)
            return int(i);
    return -1;
}

AnimatorController::AnimatorController(std::string name) : m_name(std::move(name)) {
    // The fallback in layer() returns the front element, so the list must not be empty.
    m_layers.push_back(AnimatorLayerDef{"Base Layer"});
}

AnimatorController& AnimatorController::addParameter(std::string name, AnimatorParameterType type) {
    for (auto& p : m_parameters)
        if (p.name == name) {
            // The entry keeps its position and its stored defaults; just the type is replaced.
            p.type = type;
            return *this;
        }
    m_parameters.push_back(AnimatorParameterDef{std::move(name), type});
    return *this;
}

AnimatorController& AnimatorController::addFloat(std::string name, float value) {
    // Copied because the move below leaves name unusable for the search.
    const std::string key = name;
    addParameter(std::move(name), AnimatorParameterType::Float);
    for (auto& p : m_parameters)
        if (p.name == key)
            p.defaultFloat = value;
    return *this;
}

AnimatorController& AnimatorController::addInt(std::string name, int value) {
    const std::string key = name;
    addParameter(std::move(name), AnimatorParameterType::Int);
    for (auto& p : m_parameters)
        if (p.name == key)
            p.defaultInt = value;
    return *this;
}

AnimatorController& AnimatorController::addBool(std::string name, bool value) {
    const std::string key = name;
    addParameter(std::move(name), AnimatorParameterType::Bool);
    for (auto& p : m_parameters)
        if (p.name == key)
            p.defaultBool = value;
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string name) {
    return addParameter(std::move(name), AnimatorParameterType::Trigger);
}

AnimatorLayerDef& AnimatorController::layer(int index) {
    // An index out of range selects the base layer, so a state added with a wrong layer number
    // ends up there.
    if (index < 0 || size_t(index) >= m_layers.size())
        return m_layers.front();
    return m_layers[size_t(index)];
}

AnimatorLayerDef& AnimatorController::addLayer(std::string name, float weight) {
    m_layers.push_back(AnimatorLayerDef{std::move(name), weight});
    return m_layers.back();
}

AnimatorStateDef& AnimatorController::addState(AnimatorStateDef state, int layerIndex) {
    auto& l = layer(layerIndex);
    for (auto& s : l.states)
        if (s.name == state.name) {
            // The whole definition is replaced, transitions included, so add a state before its
            // transitions.
            s = std::move(state);
            return s;
        }
    l.states.push_back(std::move(state));
    return l.states.back();
}

AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string to, float duration,
                                                      int layerIndex) {
    auto& l = layer(layerIndex);
    AnimatorTransition t;
    t.to = std::move(to);
    t.duration = duration;
    if (from.empty() || from == "Any") {
        l.anyState.push_back(std::move(t));
        return l.anyState.back();
    }
    for (auto& s : l.states)
        if (s.name == from) {
            s.transitions.push_back(std::move(t));
            return s.transitions.back();
        }
    // An unknown source state is created with default settings.
    AnimatorStateDef s;
    s.name = std::string(from);
    // On an empty layer without a default state, this new state gets index 0 and so becomes the
    // one the machine starts in.
    l.states.push_back(std::move(s));
    l.states.back().transitions.push_back(std::move(t));
    return l.states.back().transitions.back();
}

const AnimatorParameterDef* AnimatorController::parameter(std::string_view name) const {
    for (const auto& p : m_parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::vector<std::string> AnimatorController::validate() const {
    std::vector<std::string> faults;
    auto checkTransition = [&](const AnimatorLayerDef& l, std::string_view from, const AnimatorTransition& t) {
        // Targets are looked up in the transition's own layer, as the machine does when it takes
        // one.
        if (!l.find(t.to))
            faults.push_back(fmt::format("layer '{}': transition from '{}' to unknown state '{}'", l.name, from, t.to));
        for (const auto& c : t.conditions) {
            const auto* p = parameter(c.parameter);
            if (!p) {
                faults.push_back(fmt::format("layer '{}': transition '{}' -> '{}' reads unknown parameter '{}'", l.name,
                                             from, t.to, c.parameter));
                continue;
            }
            const bool flag = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
            const bool wantsFlag = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
            const bool intOnly = c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual;
            // If and IfNot need a bool or trigger, Greater and Less a float or int, Equals and
            // NotEqual an int. Equals on a float passes the first test, since neither side is a
            // flag, and is caught by the second.
            if (flag != wantsFlag || (intOnly && p->type != AnimatorParameterType::Int))
                faults.push_back(
                    fmt::format("layer '{}': transition '{}' -> '{}' tests parameter '{}' of the wrong kind", l.name,
                                from, t.to, c.parameter));
        }
    };
    for (const auto& l : m_layers) {
        // An empty default is accepted, because the machine then starts in state 0.
        if (!l.defaultState.empty() && !l.find(l.defaultState))
            faults.push_back(fmt::format("layer '{}': default state '{}' is unknown", l.name, l.defaultState));
        for (const auto& s : l.states)
            for (const auto& t : s.transitions)
                checkTransition(l, s.name, t);
        for (const auto& t : l.anyState)
            checkTransition(l, "Any", t);
    }
    return faults;
}

} // namespace rm
