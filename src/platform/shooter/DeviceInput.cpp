#include "platform/shooter/DeviceInput.h"

#include "platform/engine/core/Engine.h"

namespace rm {

DeviceInput::DeviceInput(Engine&) {}

float DeviceInput::axis(std::string_view) const { return 0.0f; }
bool DeviceInput::button(std::string_view) const { return false; }
bool DeviceInput::buttonDown(std::string_view) const { return false; }

} // namespace rm
