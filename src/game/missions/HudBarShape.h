#pragma once
// The mission HUD's bar on two screen shapes. On a wide screen it keeps the
// places the layout table gave it, made for 1280 x 720. A screen taller than
// wide would shrink that bar to the phone's width and its words to a few
// pixels, so there every element listed takes its upright place, size and
// text size instead: the bar in two rows (the counts over the stars, health
// and rounds) and the pause button clear below it. The shape is looked at
// every frame, so turning the screen changes the layout at once.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {
class Canvas;
class RectTransform;
class Text;
} // namespace rm

class HudBarShape : public rm::Component {
public:
    // Where an element sits: anchored (and pivoted) at a point of its parent.
    struct Place {
        rm::Vec2 anchor{0.5f, 0.5f};
        rm::Vec2 position{0.0f};
        rm::Vec2 size{0.0f};
        float fontSize = 0.0f;  // 0 leaves the text's size as it is
    };

    rm::Ref<rm::Canvas> canvas;

    // `upright` for a tall screen; the element's present place is its wide one.
    void add(rm::GameObject* element, const Place& upright);
    bool upright() const { return m_shape == 1; }

    void start() override;
    void update() override;

private:
    struct Element {
        rm::Ref<rm::RectTransform> rect;
        rm::Ref<rm::Text> text;
        rm::Vec2 widePivot;
        Place wide, upright;
    };
    std::vector<Element> m_elements;
    int m_shape = -1;  // 0 wide, 1 upright, -1 not laid out yet
    void layOut();
};
