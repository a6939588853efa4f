#pragma once
// An on/off switch: a click flips it, code can set it; onValueChanged is
// raised on every real change. The check graphic is enabled while on.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/UiEvent.h"

namespace rm {

class Image;

class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Ref<Image> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    bool isInteractable() const;

    void onEnable() override { updateGraphic(); }
    void onPointerClick(PointerEventData& event) override;

    void describe(Describer& d) const override;

private:
    bool m_isOn = true;
    void updateGraphic();
};

} // namespace rm
