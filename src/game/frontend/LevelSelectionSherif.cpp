/*
 * Turns a campaign's stored open count into unlocked and locked level buttons, and records the
 * level picked. awake() makes sure the count exists, start() draws the list from it once, and
 * levelSelect() reads it again before accepting a choice. SorG picks both the count's key and the
 * record written, independently of the shared selector sORg.
 */
#include "game/frontend/LevelSelectionSherif.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

#include <charconv>

namespace {
const bool g_reset = rm::registerStaticReset([] { LevelSelectionSherif::sORg = 0; });
} // namespace

std::string LevelSelectionSherif::openCountKey(int campaign) {
    return campaign != 0 ? "UnlockedGangsterLevels" : "UnlockedSherifLevels";
}

int LevelSelectionSherif::openCount() const {
    rm::PrefStore* prefs = rm::PrefStore::active();
    return prefs ? prefs->getInt(openCountKey(SorG), 0) : 0;
}

void LevelSelectionSherif::awake() {
    (void)g_reset;
    rm::PrefStore* prefs = rm::PrefStore::active();
    // Only a missing key is written, so a returning player's count is kept.
    if (prefs && !prefs->hasKey(openCountKey(SorG))) {
        prefs->setInt(openCountKey(SorG), 0);
        prefs->save();
    }
}

void LevelSelectionSherif::start() {
    if (rm::Text* cash = totalCash.get()) cash->text = std::to_string(PrefsManager::getTotalCash());
    for (auto& ref : levels) {
        rm::Button* button = ref.get();
        if (!button) continue;
        const std::string& name = button->gameObject().name();
        int n = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
        if (ec != std::errc() || end != name.data() + name.size()) {
            rm::Log::once(rm::LogLevel::Warning, "level-button-name:" + name,
                          "level button '" + name + "' is not named by its level number");
            return;
        }
        // Number 0 has no entry in the lists, which start at level 1, so its button stays as the
        // scene set it.
        if (n == 0) continue;
        // With an open count of 3, button "3" shows levelName[2], hides lockIcon[2] and can be
        // pressed; button "4" gets the reverse.
        bool open = n <= openCount();
        size_t i = size_t(n - 1);
        if (i < levelName.size())
            if (rm::Text* label = levelName[i].get()) label->gameObject().setActive(open);
        if (i < lockIcon.size())
            if (rm::GameObject* lock = lockIcon[i].get()) lock->setActive(!open);
        button->interactable = open;
    }
}

void LevelSelectionSherif::levelSelect(int index) {
    if (openCount() < index) return;
    if (SorG == 0)
        PrefsManager::setCurrentSherifLevel(index);
    else
        PrefsManager::setCurrentGangsterLevel(index);
}

void LevelSelectionSherif::describe(rm::Describer& d) const {
    d.field("SorG", SorG);
    d.field("sORg", sORg);
    d.field("openCount", openCount());
}
