#pragma once
// A value between min and max, set by pressing or dragging along the
// slider or from code. onValueChanged is raised whenever the value really
// changes, whoever changed it; setValueWithoutNotify is for code that
// mirrors a stored setting into the slider without echoing it back.
//
// The fill rectangle (if set) is stretched to the value and the handle (if
// set) placed at it; the pointer maps onto the handle's parent area when
// there is a handle, else onto the slider itself.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/UiEvent.h"

namespace rm {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    bool wholeNumbers() const { return m_whole; }
    // Changing the range or rounding re-clamps the value (and may notify).
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool whole);

    float value() const { return m_value; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool isInteractable() const;

    void onEnable() override { updateVisuals(); }
    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

    void describe(Describer& d) const override;

private:
    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_whole = false;
    float m_value = 0.0f;

    float clampValue(float v) const;
    void set(float v, bool notify);
    void followPointer(const PointerEventData& event);
    void updateVisuals();
};

} // namespace rm
