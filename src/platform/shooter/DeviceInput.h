#pragma once
// The framework's one view of the engine's named inputs, so the rest of the
// framework does not care whether an input system is running (tests and
// scripted runs without one read everything as at rest).

#include <string_view>

namespace rm {

class Engine;
class InputSystem;

class DeviceInput {
public:
    explicit DeviceInput(Engine& engine);
    bool present() const { return m_input != nullptr; }
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;

private:
    InputSystem* m_input = nullptr;
};

} // namespace rm
