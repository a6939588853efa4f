#pragma once
// The on-screen control layout editor of one control set. Each control is
// a pair: the live control on the player's canvas and its editor copy on
// the editing canvas. The player moves copies (DragWindow), resizes and
// fades the selected one with two sliders, then saves (the live controls
// take the copies' places, sizes and tints, and the layout is stored) or
// leaves (the copies go back to the live places). Editing pauses the game.
//
// Stored under the layout name `prefex`, per control index i (its place in
// uiButtons, so the list order is the key order):
//   "IsPositionChanged" + prefex              int, 1 once saved
//   i "positionX" / "positionY" + prefex      anchored position
//   i "scaleX" / "scaleY" / "scaleZ" + prefex local scale
//   i "Transparency" + prefex                 alpha of the copy's child 1 image
// A layout never saved from the editor is reset to the defaults (and those
// stored) each time its editor is created.
//
// Editor copy shape: child 0 is the selection frame (shown while dragged),
// children 1 and up are the images that show the control and carry its
// transparency.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace rm {
class RectTransform;
class Slider;
}

struct VectorPosition {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct UIButtons {
    rm::Ref<rm::RectTransform> controllButton;
    rm::Ref<rm::RectTransform> dragableButton;
    VectorPosition vectorPosition;
};

class UICustomization : public rm::Component {
public:
    static UICustomization* Instance;
    // A layout asked for before any editor of a live scene was created (the
    // level controller runs while its scene is still coming up): the next
    // editor to be created loads it after its own start-up.
    static std::string pendingLayout;

    std::string prefex;
    std::vector<UIButtons> uiButtons;
    rm::Ref<rm::GameObject> drageableUICanvas;
    rm::Ref<rm::GameObject> playerControllCanvas;
    rm::Ref<rm::Slider> buttonSize;
    rm::Ref<rm::Slider> transparency;
    int index = 0;
    rm::Color color = rm::Color::white();
    // Run once the editor closes (saved or left), by whoever opened it.
    std::function<void()> onClosed;

    void awake() override;
    void onDestroy() override;

    void CustomizeControll();
    void ButtonSize(float value);
    void ButtonTranparency(float value);
    void SaveData();
    void Exit();
    void ResetData();
    void LoadDataFromPrefs(const std::string& prefix);
    void SaveDataToPrefs(rm::RectTransform& t, int arrIndex);

    bool editing() const;
    void describe(rm::Describer& d) const override;

    // Key of one stored value: index + part + layout name ("3positionYWalking").
    static std::string key(int index, const char* part, const std::string& prefix);

private:
    void closed();
};
