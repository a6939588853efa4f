/*
 * Adds three things to an existing HUD: the combat markers, the settings dialog and the way into
 * the controls layout editor. The last two are left on the controller as callbacks, openSettings
 * and openControlsLayout, which return whether anything opened; both screens lead back through
 * backToPause(). The callbacks hold a bare pointer to the controller, so it has to outlive them.
 */
#include "game/scenes/HudMenus.h"

#include "game/frontend/DesktopSettings.h"
#include "game/frontend/DesktopSettingsPanel.h"
#include "game/missions/UIController.h"
#include "game/player/CombatMarkers.h"
#include "game/player/ControlSets.h"
#include "game/player/UICustomization.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/SettingsRows.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

using rm::GameObject;

namespace {

// Made hidden and deaf to taps, so a marker in the middle of the view never swallows a press meant
// for what lies beneath.
GameObject* mark(GameObject* hud, const char* name, const char* sprite, rm::Vec2 size, rm::Color color) {
    rm::Image* img = MenuKit::image(hud, name, {0, 0}, size, color, sprite);
    img->raycastTarget = false;
    img->gameObject().setActive(false);
    return &img->gameObject();
}

// The markers move to index 1 one after another, each pushing the earlier ones up: spotted,
// damage, hit and crosshair end at 1 to 4, above whatever sits at 0.
void marks(UIController& hud) {
    GameObject* root = &hud.gameObject();
    auto* m = root->addComponent<CombatMarkers>();
    m->player = hud.player;
    m->crosshair = mark(root, "Crosshair", "crosshair", {44, 44}, rm::Color(0.96f, 0.92f, 0.82f, 0.9f));
    m->hitMarker = mark(root, "HitMarker", "hitmarker", {40, 40}, rm::Color(1.0f, 1.0f, 1.0f, 1.0f));
    m->damageMarker = mark(root, "DamageMarker", "hit_from_0", {64, 64}, rm::Color(0.85f, 0.1f, 0.06f, 1.0f));
    m->spottedMarker = mark(root, "SpottedMarker", "dot", {22, 22}, rm::Color(0.98f, 0.8f, 0.2f, 1.0f));
    // Under the dialogs and the bar: these belong to the view.
    for (const auto* o : {&m->crosshair, &m->hitMarker, &m->damageMarker, &m->spottedMarker})
        if (GameObject* g = o->get()) g->getComponent<rm::RectTransform>()->setSiblingIndex(1);
}

void settings(UIController& hud) {
    GameObject* root = &hud.gameObject();
    GameObject* d = MenuKit::dialog(root, "SettingsDialog", {760, 560}, "Settings", "");
    auto* ds = d->addComponent<DesktopSettingsPanel>();
    // caption x, width; slider x, width; number x, width, font; switch x, size; row heights.
    SettingsRows::build(d, *ds, {-220, 260, 60, 260, 270, 120, 24, -40, 40, 60, 56}, 150.0f, false);
    // A Ref rather than a pointer, so both handlers can find the dialog gone; openSettings then
    // returns false.
    rm::Ref<GameObject> dialogRef(d);
    UIController* h = &hud;
    rm::Button* back = MenuKit::button(d, "Back", {0, -220}, {220, 64}, "Back", [dialogRef, h] {
        if (GameObject* o = dialogRef.get()) o->setActive(false);
        h->backToPause();
    });
    back->cancels = true;
    // The look follows a new sensitivity at once, mouse and fingers alike.
    if (rm::Slider* s = ds->sensitivity.get())
        s->onValueChanged.addListener([h](float v) {
            if (rm::GameObject* o = h->sensitivitySlider.object.get())
                if (auto* pause = o->getComponent<rm::Slider>()) pause->setValue(v);
        });
    hud.openSettings = [dialogRef] {
        GameObject* o = dialogRef.get();
        if (!o) return false;
        o->setActive(true);
        return true;
    };
}

void layoutEditor(UIController& hud) {
    UIController* h = &hud;
    hud.openControlsLayout = [h] {
        // Looked up at each press, not while the HUD is built, so an editor that appears later is
        // still found. The way back is set only once the editor has opened.
        UICustomization* editor = UICustomization::Instance;
        if (!ControlSets::openEditor() || !editor) return false;
        editor->onClosed = [h] { h->backToPause(); };
        return true;
    };
}

} // namespace

void HudMenus::build(UIController& hud) {
    marks(hud);
    settings(hud);
    layoutEditor(hud);
}
