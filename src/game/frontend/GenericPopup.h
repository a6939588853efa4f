#pragma once
// The game's message boxes: named popup panels, each with a heading, a
// text, an OK button, an optional sound and an optional one-shot effect
// object. Anyone shows one by name through GenericPopup::instance; the
// service lives for the whole run once its scene has loaded.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class AudioSource;
class Button;
class GameObject;
class Text;
} // namespace rm

class GenericPopup : public rm::Component {
public:
    // One named popup, as the scene sets it up.
    struct Popup {
        std::string popupName = "null";
        rm::Ref<rm::GameObject> panel;
        rm::Ref<rm::Text> heading;
        rm::Ref<rm::Text> description;
        rm::AudioClipPtr audio;  // played when the popup opens, if sound is on
        rm::Ref<rm::Button> btn_ok;
        // Entry 0: an effect shown with the popup and gone a second later.
        std::vector<rm::Ref<rm::GameObject>> additionalObjs;
    };

    static GenericPopup* instance;

    rm::Ref<rm::AudioSource> startAudioSource;
    std::vector<Popup> popups;

    GenericPopup();
    void awake() override;
    void onDestroy() override;

    // False (and an error line) when no popup has that name.
    bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description, bool DisablePopup);
    void BtnOkClick(rm::GameObject* ObjectToDisable);
    void OnPoppersDestroy(rm::GameObject* poppers);

    void describe(rm::Describer& d) const override;

private:
    rm::Sequence hideAfter(rm::Ref<rm::GameObject> panel, float seconds);
};
