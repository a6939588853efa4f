/*
 * Opens a popup by name with the caller's texts and closes it through its OK button or, on
 * request, a three-second timer. awake() publishes the object in the static instance pointer,
 * hides the panels and wires the OK buttons. ShowPopup() then fills and opens one entry, and
 * leaves the delayed work to hideAfter() and OnPoppersDestroy(), which check that their object is
 * still there.
 */
#include "game/frontend/GenericPopup.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

GenericPopup* GenericPopup::instance = nullptr;

namespace {
const bool g_reset = rm::registerStaticReset([] { GenericPopup::instance = nullptr; });
} // namespace

GenericPopup::GenericPopup() {
    (void)g_reset;
}

void GenericPopup::awake() {
    instance = this;
    rm::GameObject& root = gameObject();
    if (!root.parent())
        engine().scenes().dontDestroyOnLoad(&root);
    else
        rm::Log::warning("the popup service should sit on a root object to outlive its scene");
    for (Popup& p : popups) {
        if (rm::GameObject* panel = p.panel.get()) panel->setActive(false);
        if (rm::Button* ok = p.btn_ok.get()) {
            // The listener copies the Ref, not a pointer to the Popup, so it does not depend on
            // where the popups vector keeps its entries.
            rm::Ref<rm::GameObject> panel = p.panel;
            ok->onClick.addListener([panel] {
                if (rm::GameObject* o = panel.get()) o->setActive(false);
            });
        }
    }
}

void GenericPopup::onDestroy() {
    // A handle to a dead service would crash the next caller.
    if (instance == this) instance = nullptr;
}

bool GenericPopup::ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                             bool DisablePopup) {
    // Stands for "not found": its popupName keeps the default "null", so an unmatched name ends in
    // the error below. With duplicate names the first entry wins.
    Popup fresh;
    Popup* p = &fresh;
    for (Popup& candidate : popups)
        if (candidate.popupName == name) {
            p = &candidate;
            break;
        }
    if (p->popupName == "null") {
        rm::Log::error("popup " + name + " not available.");
        return false;
    }
    if (DisablePopup) startSequence(hideAfter(p->panel, 3.0f));
    if (rm::Text* t = p->heading.get()) t->text = heading;
    if (rm::Text* t = p->description.get()) t->text = description;
    if (rm::GameObject* panel = p->panel.get()) panel->setActive(true);
    // Only entry 0 is used. It is destroyed a second later, so showing the same popup again skips
    // the effect.
    if (!p->additionalObjs.empty())
        if (rm::GameObject* effect = p->additionalObjs[0].get(); effect && !effect->isDestroyed()) {
            effect->setActive(true);
            rm::Ref<rm::GameObject> ref(effect);
            invoke("OnPoppersDestroy", 1.0f, [this, ref] { OnPoppersDestroy(ref.get()); });
        }
    rm::PrefStore* prefs = rm::PrefStore::active();
    // A missing "Sound" setting reads as 0, which means silence.
    if (prefs && prefs->getInt("Sound", 0) == 1)
        if (rm::AudioSource* source = startAudioSource.get(); source && p->audio) source->playOneShot(p->audio);
    return true;
}

rm::Sequence GenericPopup::hideAfter(rm::Ref<rm::GameObject> panel, float seconds) {
    // The wait runs on game time, so a time scale of 0 holds the popup open.
    co_await rm::waitSeconds(seconds);
    if (rm::GameObject* o = panel.get()) o->setActive(false);
}

void GenericPopup::BtnOkClick(rm::GameObject* ObjectToDisable) {
    if (ObjectToDisable) ObjectToDisable->setActive(false);
}

void GenericPopup::OnPoppersDestroy(rm::GameObject* poppers) {
    if (poppers) engine().destroy(poppers);
}

void GenericPopup::describe(rm::Describer& d) const {
    d.beginArray("popups");
    for (const Popup& p : popups) {
        d.beginObject("");
        d.field("name", std::string_view(p.popupName));
        rm::GameObject* panel = p.panel.get();
        d.field("open", panel && panel->activeInHierarchy());
        d.endObject();
    }
    d.endArray();
}
