/*
 * Registers a scene under index 90 whose builder makes a button and a popup, wired so that a click
 * opens the popup. The objects are made inside the lambda, in the scene handed to it, and two
 * small helpers create and place the rectangles. Button and popup meet only through
 * GenericPopup::instance and the name "complete", which must be spelled the same in both places.
 */
#include "game/frontend/UiCheckScene.h"
#include "game/frontend/GenericPopup.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

// Leaves the anchors at their defaults, so pos is an offset from wherever those put the object.
rm::GameObject* rect(rm::Scene& s, const char* name, rm::GameObject* parent, rm::Vec2 size, rm::Vec2 pos = {0, 0}) {
    rm::GameObject* o = s.createObject(name, parent);
    auto* r = o->addComponent<rm::RectTransform>();
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return o;
}

rm::Text* label(rm::Scene& s, const char* name, rm::GameObject* parent, rm::Vec2 size, rm::Vec2 pos, float fontSize) {
    auto* t = rect(s, name, parent, size, pos)->addComponent<rm::Text>();
    t->fontSize = fontSize;
    return t;
}

} // namespace

void registerUiCheckScene(rm::Engine& engine) {
    engine.scenes().registerScene(90, "UiCheck", [](rm::SceneBuild& b) {
        rm::Scene& s = b.scene();
        rm::GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<rm::Canvas>();
        canvas->addComponent<rm::RectTransform>()->stretchToParent();

        rm::GameObject* show = rect(s, "Show", canvas, {240, 64}, {0, -200});
        show->addComponent<rm::Image>();
        auto* button = show->addComponent<rm::Button>();
        label(s, "Label", show, {240, 64}, {0, 0}, 24)->text = "Show popup";

        // The popup panel sits on its own canvas above the scene's.
        rm::GameObject* popups = s.createObject("Popups");
        popups->addComponent<rm::Canvas>()->sortOrder = 10;
        popups->addComponent<rm::RectTransform>()->stretchToParent();
        auto* service = popups->addComponent<GenericPopup>();
        rm::GameObject* panel = rect(s, "completePanel", popups, {480, 280});
        panel->addComponent<rm::Image>();
        GenericPopup::Popup p;
        p.popupName = "complete";
        p.panel = panel;
        // Taken as offsets between centres, the heading covers 60 to 120 above the middle, the
        // text -50 to 50 and the button -128 to -72, all within the panel's half height of 140.
        p.heading = label(s, "Heading", panel, {440, 60}, {0, 90}, 32);
        p.description = label(s, "Description", panel, {440, 100}, {0, 0}, 22);
        rm::GameObject* ok = rect(s, "Ok", panel, {160, 56}, {0, -100});
        ok->addComponent<rm::Image>();
        p.btn_ok = ok->addComponent<rm::Button>();
        // The entry is added only once its fields are filled, because push_back copies p.
        service->popups.push_back(p);

        // The service is looked up at click time, so the listener holds no pointer to it and a
        // click without one does nothing.
        button->onClick.addListener([] {
            if (GenericPopup::instance)
                GenericPopup::instance->ShowPopup("complete", "Congratulations", "The button works.", true);
        });
    });
}
