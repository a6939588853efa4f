#pragma once
// Typewriter text: the label's own text is typed back into it one
// character at a time, textTimer seconds of game time apart, starting when
// the component is created.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>

namespace rm {
class Text;
}

class TyperWriter : public rm::Component {
public:
    rm::Ref<rm::Text> txt;
    std::string story;
    float textTimer = 0.05f;

    void awake() override;
    rm::Sequence PlayText();

    void describe(rm::Describer& d) const override;
};
