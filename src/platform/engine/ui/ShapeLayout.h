#pragma once
// UI elements on two screen shapes. On a wide screen each keeps the place
// it was built with; on a screen taller than wide (a phone held upright),
// where a layout made for a wide one would shrink to a strip, each listed
// element takes the place given for it instead: anchor, position, size,
// and if asked its pivot and text size. The canvas may also take another
// reference size while tall. The shape is looked at every frame, so
// turning the screen changes the layout at once.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {

class Canvas;
class GameObject;
class RectTransform;
class Text;

class ShapeLayout : public Component {
public:
    // Where an element sits: anchored at a point of its parent (0..1).
    struct Place {
        Vec2 anchor{0.5f, 0.5f};
        Vec2 position{0.0f};
        Vec2 size{0.0f};
        float fontSize = 0.0f;      // 0 leaves a text's size as it is
        bool pivotAtAnchor = false;  // the element's own point on the anchor (else its pivot stays)
    };

    Ref<Canvas> canvas;
    Vec2 tallReference{0.0f};  // the canvas's reference while tall; zero keeps the one it has

    // `tall` for a tall screen; the element's present place is its wide one.
    void add(GameObject* element, const Place& tall);
    bool tall() const { return m_shape == 1; }

    void start() override;
    void update() override;

private:
    struct Element {
        Ref<RectTransform> rect;
        Ref<Text> text;
        Vec2 widePivot;
        Place wide, tall;
    };
    std::vector<Element> m_elements;
    Vec2 m_wideReference{0.0f};
    int m_shape = -1;  // 0 wide, 1 tall, -1 not laid out yet
    void layOut();
};

} // namespace rm
