/*
 * Reports a label's effective active state and its string to a Describer.
 */
#include "platform/engine/ui/Text.h"
#include "platform/engine/core/Describer.h"

namespace rm {

void Text::describe(Describer& d) const {
    d.field("active", isActiveAndEnabled());
    d.field("text", std::string_view(text));
}

} // namespace rm
