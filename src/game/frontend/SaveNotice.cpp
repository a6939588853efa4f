/*
 * Puts a hidden banner on a canvas of its own and shows it once when a failed save has been
 * counted. install builds the objects and hands the banner to the component, and update then polls
 * the failure counts until one is above zero. From there only the countdown runs, and later
 * failures change nothing on screen.
 */
#include "game/frontend/SaveNotice.h"

#include "game/frontend/DesktopSettings.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

SaveNotice* SaveNotice::install(rm::Engine& engine) {
    rm::Scene& scene = engine.scenes().persistentScene();
    rm::GameObject* root = scene.createObject("SaveNotice");
    root->addComponent<rm::Canvas>()->sortOrder = kSortOrder;
    root->addComponent<rm::RectTransform>();
    rm::GameObject* banner = scene.createObject("Banner", root);
    auto* rt = banner->addComponent<rm::RectTransform>();
    rt->anchorMin = {0.5f, 1.0f};
    rt->anchorMax = {0.5f, 1.0f};
    rt->anchoredPosition = {0.0f, -70.0f};
    rt->sizeDelta = {640.0f, 80.0f};
    auto* back = banner->addComponent<rm::Image>();
    back->color = rm::Color(0.55f, 0.12f, 0.08f, 0.92f);
    back->raycastTarget = false;  // a notice, not a wall: taps reach the menu below
    rm::GameObject* label = scene.createObject("Label", banner);
    label->addComponent<rm::RectTransform>()->stretchToParent();
    auto* text = label->addComponent<rm::Text>();
    text->text = kText;
    text->font = rm::Text::kSerif;
    text->fontSize = 34.0f;
    text->color = rm::Color(0.98f, 0.93f, 0.80f, 1.0f);
    banner->setActive(false);
    // The component goes on the root rather than the banner, so switching the banner off does not
    // switch off the object whose update has to turn it on.
    auto* notice = root->addComponent<SaveNotice>();
    notice->banner = rm::Ref<rm::GameObject>(banner);
    return notice;
}

// Adds the store's count to that of the settings file; with no active store only the latter
// counts.
int SaveNotice::failures() const {
    const rm::PrefStore* prefs = rm::PrefStore::active();
    return (prefs ? prefs->failedSaves() : 0) + DesktopSettings::failedSaves();
}

void SaveNotice::update() {
    if (m_shown) {
        if (m_left <= 0.0f) return;
        // Unscaled time keeps the countdown running while the game's time scale is zero. With
        // steps of 0.5 s, the 6 s are used up after twelve updates.
        m_left -= engine().time().unscaledDeltaTime();
        if (m_left <= 0.0f)
            if (rm::GameObject* b = banner.get()) b->setActive(false);
        return;
    }
    if (failures() == 0) return;
    m_shown = true;
    m_left = kShowSeconds;
    if (rm::GameObject* b = banner.get()) b->setActive(true);
}

void SaveNotice::describe(rm::Describer& d) const {
    d.field("shown", m_shown);
    d.field("visible", m_shown && m_left > 0.0f);
    d.field("failures", failures());
}
