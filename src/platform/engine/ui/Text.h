#pragma once
// A text label. The toolkit only keeps what to show; the renderer lays the
// glyphs out in the label's rectangle with the named font ("Serif" for
// headings, "Sans" for the rest) at fontSize canvas units.
// Labels let the pointer through unless made raycast targets.

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/Color.h"

#include <string>

namespace rm {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Component {
public:
    static constexpr const char* kSerif = "Serif";
    static constexpr const char* kSans = "Sans";

    std::string text;
    std::string font = kSans;
    float fontSize = 24.0f;
    Color color = Color(0.2f, 0.2f, 0.2f, 1.0f);
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool raycastTarget = false;

    void describe(Describer& d) const override;
};

} // namespace rm
