/*
 * Moves position, scale and tint between each live control, its editor copy and the preference
 * store. awake puts the defaults in place unless the layout was saved before, then loads any
 * layout waiting in pendingLayout. CustomizeControll swaps the canvases and stops the clock;
 * SaveData and Exit swap them back, restart it and finish through closed. The color member is
 * shared working state: the transparency slider, the reset and the load each rewrite its alpha
 * before tinting images.
 */
#include "game/player/UICustomization.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

#include <fmt/format.h>

UICustomization* UICustomization::Instance = nullptr;
std::string UICustomization::pendingLayout;

namespace {
// Statics outlive a run, so both are reset here; otherwise a stale editor pointer or an unclaimed
// layout name could carry over into the next one.
const bool g_reset = rm::registerStaticReset([] {
    UICustomization::Instance = nullptr;
    UICustomization::pendingLayout.clear();
});

rm::Image* childImage(const rm::RectTransform& t, size_t child) {
    const auto& kids = t.gameObject().children();
    return child < kids.size() ? kids[child]->getComponent<rm::Image>() : nullptr;
}

// Every image on the copy's children 1 and up.
template <class F> void forEachCopyImage(const rm::RectTransform& copy, F&& f) {
    const auto& kids = copy.gameObject().children();
    // Starts at 1 to leave the selection frame, child 0, with its own colour.
    for (size_t i = 1; i < kids.size(); ++i)
        for (rm::Image* img : kids[i]->getComponents<rm::Image>()) f(*img);
}

float readFloat(const std::string& key) {
    rm::PrefStore* s = rm::PrefStore::active();
    // A missing key and a missing store both give 0. A layout that was never stored would
    // therefore load with scale 0 and alpha 0, so store it before calling LoadDataFromPrefs.
    return s ? s->getFloat(key, 0.0f) : 0.0f;
}

void writeFloat(const std::string& key, float v) {
    if (rm::PrefStore* s = rm::PrefStore::active()) s->setFloat(key, v);
}
} // namespace

std::string UICustomization::key(int index, const char* part, const std::string& prefix) {
    return std::to_string(index) + part + prefix;
}

void UICustomization::awake() {
    Instance = this;
    rm::PrefStore* s = rm::PrefStore::active();
    // Without a store the flag counts as 0, so the defaults are applied then too.
    if ((s ? s->getInt("IsPositionChanged" + prefex, 0) : 0) == 0) {
        rm::Log::debug("Reset data at awake");
        ResetData();
    }
    if (!pendingLayout.empty()) {
        // The name is taken out and the static cleared before loading, so one request is served by
        // one editor only. The explicit clear is needed because a moved-from string has no
        // guaranteed content.
        std::string prefix = std::move(pendingLayout);
        pendingLayout.clear();
        LoadDataFromPrefs(prefix);
    }
}

void UICustomization::onDestroy() {
    // A newer editor may already have replaced this one in Instance, and its pointer must survive
    // this one's destruction.
    if (Instance == this) Instance = nullptr;
}

bool UICustomization::editing() const {
    rm::GameObject* c = drageableUICanvas.get();
    return c && c->activeSelf();
}

void UICustomization::CustomizeControll() {
    if (rm::GameObject* c = drageableUICanvas.get()) c->setActive(true);
    if (rm::GameObject* c = playerControllCanvas.get()) c->setActive(false);
    engine().time().setTimeScale(0.0f);
}

void UICustomization::ButtonSize(float value) {
    rm::Log::debug(fmt::format("size value {}", value));
    rm::Log::debug(fmt::format("size index {}", index));
    if (index < 0 || index >= int(uiButtons.size())) return;
    if (rm::RectTransform* copy = uiButtons[size_t(index)].dragableButton.get())
        copy->transform().setLocalScale({value, value, value});
}

void UICustomization::ButtonTranparency(float value) {
    rm::Log::debug(fmt::format("Opacity value {}", value));
    // Set before the index check, so the chosen alpha is remembered even when no control is
    // selected.
    color.a = value;
    if (index < 0 || index >= int(uiButtons.size())) return;
    rm::RectTransform* copy = uiButtons[size_t(index)].dragableButton.get();
    if (!copy) return;
    forEachCopyImage(*copy, [this](rm::Image& img) {
        // The whole colour is assigned, not just alpha, so the image's own red, green and blue are
        // replaced by those of the color member.
        img.color = color;
        rm::Log::debug(fmt::format("Opacity index {} and color ({}, {}, {}, {})", index, color.r, color.g, color.b, color.a));
    });
}

void UICustomization::SaveData() {
    // With this flag at 1, the next awake skips ResetData and keeps the stored values.
    if (rm::PrefStore* s = rm::PrefStore::active()) s->setInt("IsPositionChanged" + prefex, 1);
    for (size_t i = 0; i < uiButtons.size(); ++i) {
        rm::RectTransform* live = uiButtons[i].controllButton.get();
        rm::RectTransform* copy = uiButtons[i].dragableButton.get();
        if (!copy) continue;
        if (live) {
            live->anchoredPosition = copy->anchoredPosition;
            live->transform().setLocalScale(copy->transform().localScale());
            rm::Image* liveImg = live->gameObject().getComponent<rm::Image>();
            // The tint comes from the copy's child 1 but goes to the image on the live control's
            // own object, as the two are built differently.
            if (rm::Image* copyImg = childImage(*copy, 1); liveImg && copyImg) liveImg->color = copyImg->color;
        }
        // Runs even when the live control is missing, so the entry is still stored. A pair without
        // a copy is skipped entirely and its old keys stay as they were.
        SaveDataToPrefs(*copy, int(i));
    }
    engine().time().setTimeScale(1.0f);
    if (rm::GameObject* c = drageableUICanvas.get()) c->setActive(false);
    if (rm::GameObject* c = playerControllCanvas.get()) c->setActive(true);
    closed();
}

void UICustomization::SaveDataToPrefs(rm::RectTransform& t, int i) {
    writeFloat(key(i, "positionX", prefex), t.anchoredPosition.x);
    writeFloat(key(i, "positionY", prefex), t.anchoredPosition.y);
    rm::Vec3 s = t.transform().localScale();
    writeFloat(key(i, "scaleX", prefex), s.x);
    writeFloat(key(i, "scaleY", prefex), s.y);
    writeFloat(key(i, "scaleZ", prefex), s.z);
    rm::Image* img = childImage(t, 1);
    // The alpha is read back from the image, so tint the copy before calling this. A copy with no
    // image at child 1 stores 0.
    writeFloat(key(i, "Transparency", prefex), img ? img->color.a : 0.0f);
}

void UICustomization::Exit() {
    for (auto& b : uiButtons)
        if (rm::RectTransform* copy = b.dragableButton.get(); copy && b.controllButton)
            copy->anchoredPosition = b.controllButton->anchoredPosition;
    if (rm::GameObject* c = drageableUICanvas.get()) c->setActive(false);
    if (rm::GameObject* c = playerControllCanvas.get()) c->setActive(true);
    engine().time().setTimeScale(1.0f);
    closed();
}

void UICustomization::closed() {
    if (!onClosed) return;
    // The callback is moved out and the member emptied before the call, so it runs once per
    // closing and may itself set a new onClosed without that being wiped afterwards.
    std::function<void()> then = std::move(onClosed);
    onClosed = nullptr;
    then();
}

void UICustomization::ResetData() {
    color.a = 1.0f;
    for (size_t i = 0; i < uiButtons.size(); ++i) {
        UIButtons& b = uiButtons[i];
        // The z of vectorPosition is ignored, since anchored positions have two axes.
        rm::Vec2 pos(b.vectorPosition.x, b.vectorPosition.y);
        rm::RectTransform* live = b.controllButton.get();
        rm::RectTransform* copy = b.dragableButton.get();
        for (rm::RectTransform* t : {live, copy}) {
            if (!t) continue;
            t->anchoredPosition = pos;
            t->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        }
        if (copy) forEachCopyImage(*copy, [this](rm::Image& img) { img.color = color; });
        if (live)
            if (rm::Image* img = live->gameObject().getComponent<rm::Image>()) img->color = color;
        // Comes last because SaveDataToPrefs reads position, scale and alpha off the copy, which
        // must already hold the defaults. The "IsPositionChanged" flag is not touched here.
        if (copy) SaveDataToPrefs(*copy, int(i));
    }
}

// The prefix may name a layout other than prefex. Values are matched by list index alone, so both
// layouts need their controls in the same order.
void UICustomization::LoadDataFromPrefs(const std::string& prefix) {
    for (size_t i = 0; i < uiButtons.size(); ++i) {
        int n = int(i);
        rm::Vec2 pos(readFloat(key(n, "positionX", prefix)), readFloat(key(n, "positionY", prefix)));
        rm::Vec3 scale(readFloat(key(n, "scaleX", prefix)), readFloat(key(n, "scaleY", prefix)),
                       readFloat(key(n, "scaleZ", prefix)));
        rm::RectTransform* live = uiButtons[i].controllButton.get();
        for (rm::RectTransform* t : {uiButtons[i].dragableButton.get(), live}) {
            if (!t) continue;
            t->anchoredPosition = pos;
            t->transform().setLocalScale(scale);
        }
        // Overwritten on each pass, so color ends up with the alpha of the last control in the
        // list.
        color.a = readFloat(key(n, "Transparency", prefix));
        if (live)
            if (rm::Image* img = live->gameObject().getComponent<rm::Image>()) img->color = color;
    }
}

void UICustomization::describe(rm::Describer& d) const {
    d.field("prefex", prefex);
    d.field("index", index);
    d.field("editing", editing());
}
