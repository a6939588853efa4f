#pragma once
// The running side of an animator, apart from any scene object.
//
// Holds the parameter values and, per layer, the current state, its
// normalised time and any cross-fade under way. `advance` moves state time
// by dt × speed × the state's speed, then takes the first transition that
// holds (any-state transitions first, then the current state's, in their
// order). A cross-fade can only be cut short by an any-state transition;
// while it runs the current state is still the source and nextStateName
// names the destination.
//
// Normalised time reads in [0, 1) for a looped state and is clamped to
// [0, 1] for a one-shot; exit times are met once per loop. Parameters a
// controller does not declare are added on first write; writing a value of
// the wrong kind is refused and logged once.

#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/anim/OffsetBlend.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class AnimatorMachine {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false; // bools and triggers
        float dampVelocity = 0.0f;
    };

    AnimatorMachine();

    // Resets parameters to the controller's defaults and every layer to its
    // default state at time 0. Null leaves a single empty layer.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }
    // Used in log lines.
    void setOwnerName(std::string name) { m_owner = std::move(name); }

    void setFloat(std::string_view name, float value);
    // Critically damped step toward `value` over `deltaTime` seconds.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const { return indexOf(name) >= 0; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }

    float speed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }

    int layerCount() const { return int(m_layers.size()); }
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);
    bool layerIkPass(int layer) const;

    // Jumps to `state` at once; false (and logged once) when the layer has no such state.
    bool play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Fades from the current state into `state` over `duration` seconds.
    bool crossFade(std::string_view state, float duration, int layer = 0, float normalizedTime = 0.0f);

    // Empty when the layer has no state.
    const std::string& currentStateName(int layer = 0) const;
    const std::string& currentStateTag(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    // Normalised time without wrapping: the integer part counts loops.
    double rawNormalizedTime(int layer = 0) const;
    float stateLength(int layer = 0) const;
    float stateSpeed(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    const std::string& nextStateName(int layer = 0) const;
    const std::string& nextStateTag(int layer = 0) const;
    float nextNormalizedTime(int layer = 0) const;
    // 0 at the start of a cross-fade, 1 at its end; 0 when none.
    float transitionProgress(int layer = 0) const;

    void advance(float dt);
    // Messages of clip events passed during the last advance, in order.
    const std::vector<std::string>& firedEvents() const { return m_fired; }

    // Offsets of the state clips, layers stacked by weight.
    void sample(OffsetBlend& out) const;

private:
    struct Layer {
        int current = -1;
        double time = 0.0; // normalised, unbounded
        bool justEntered = true;
        int next = -1;
        double nextTime = 0.0;
        bool nextJustEntered = true;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        float weight = 1.0f;
    };

    int indexOf(std::string_view name) const;
    Parameter* writable(std::string_view name, AnimatorParameterType type);
    const AnimatorLayerDef* layerDef(int layer) const;
    const AnimatorStateDef* stateDef(int layer, int state) const;
    bool validLayer(int layer) const { return layer >= 0 && size_t(layer) < m_layers.size(); }

    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void startTransition(int layer, int to, float duration, double offset);
    void advanceLayer(int layer, float dt);
    void collectEvents(const AnimatorStateDef& state, double from, double to, bool inclusive);

    std::shared_ptr<const AnimatorController> m_controller;
    std::string m_owner;
    std::vector<Parameter> m_parameters;
    std::vector<Layer> m_layers;
    std::vector<std::string> m_fired;
    float m_speed = 1.0f;
};

} // namespace rm
