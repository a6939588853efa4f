#pragma once
// The range's board, rack and lines on two screen shapes. A wide screen
// (16:9, 4:3, 21:9) keeps the layout the elements were built with, made for
// 1280 x 720 and fitted whole. A tall one (a phone held upright) would
// shrink that to a strip across the middle, so there the canvas fits a
// 720 x 1280 layout instead: the help and the rack's cards, four to a row,
// along the top edge, the board and the health under them in the sky (the
// guns and blades fill the lower corners of a narrow view) and the shot
// line at the bottom. The shape is looked at every frame, so turning
// the screen changes the layout at once.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {
class Canvas;
class RectTransform;
} // namespace rm

class RangeHudLayout : public rm::Component {
public:
    // Where an element sits: anchored to a point of its parent (0..1).
    struct Place {
        rm::Vec2 anchor{0.5f, 0.5f};
        rm::Vec2 position{0.0f};
        rm::Vec2 size{0.0f};
    };
    static constexpr rm::Vec2 kWideReference{1280.0f, 720.0f};
    static constexpr rm::Vec2 kTallReference{720.0f, 1280.0f};

    rm::Ref<rm::Canvas> canvas;

    // `tall` for a tall screen; the element's present place is its wide one.
    void add(rm::RectTransform* element, const Place& tall);
    bool tall() const { return m_shape == 1; }

    void start() override;
    void update() override;

private:
    struct Element {
        rm::Ref<rm::RectTransform> rect;
        Place wide, tall;
    };
    std::vector<Element> m_elements;
    int m_shape = -1;  // 0 wide, 1 tall, -1 not laid out yet
    void layOut();
};
