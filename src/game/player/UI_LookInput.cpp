/*
 * Carries drag state from the pointer callbacks to the look component. The callbacks only record
 * the latest event and whether a drag is running; update then passes both on once per frame, so
 * several drag events within one frame lead to a single hand-over.
 */
#include "game/player/UI_LookInput.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/shooter/FpsLook.h"

void UI_LookInput::awake() {
    // A component assigned beforehand wins over the search.
    if (PlayerAim) return;
    // The first look component of the scene.
    if (rm::Scene* s = gameObject().scene())
        for (rm::GameObject* root : s->rootObjects())
            if (auto* look = root->getComponentInChildren<rm::FpsLook>(true)) {
                PlayerAim = look;
                return;
            }
}

void UI_LookInput::onBeginDrag(rm::PointerEventData& event) {
    canMouseLook = true;
    myData = event.keep();
}

void UI_LookInput::onDrag(rm::PointerEventData& event) { myData = event.keep(); }

void UI_LookInput::onEndDrag(rm::PointerEventData& event) {
    myData = event.keep();
    canMouseLook = false;
}

void UI_LookInput::update() {
    rm::FpsLook* look = PlayerAim.get();
    if (!look) return;
    // Written before the myData check, so looking is already disallowed in the frames before the
    // first drag.
    look->lookAllowed = canMouseLook;
    if (!myData) return;
    deltaOfPointer = myData->deltaPixels();
    look->setPointerData(deltaOfPointer);
}

void UI_LookInput::describe(rm::Describer& d) const { d.field("canMouseLook", canMouseLook); }
