/*
 * Decides whether one level button is open and draws it to match. awake() finds the Button that
 * start() later enables or disables, and start() asks isOpen() before it reads any time or stars.
 * A press goes through loadLevel(), which only records the level and gun category for later use.
 */
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LevelSelectionSherif.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

#include <charconv>

void LevelSelection::awake() { levelButton = gameObject().getComponent<rm::Button>(); }

bool LevelSelection::isOpen() const {
    if (PrefsManager::getCurrentLevelStatus(levelNo) == PrefsManager::unLocked) return true;
    LevelSelectionSherif* list = campaign.get();
    if (!list) return false;
    const std::string& name = gameObject().name();
    int n = 0;
    // The whole object name must be a number: "7" is open once the campaign's open count reaches
    // 7, while "7a" stops the parse before the end and counts as closed. An empty name fails too.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    return ec == std::errc() && end == name.data() + name.size() && list->isOpen(n);
}

void LevelSelection::start() {
    auto show = [](const rm::Ref<rm::GameObject>& o, bool on) {
        if (rm::GameObject* g = o.get()) g->setActive(on);
    };
    if (!isOpen()) {
        // A padlock alone: a level not reached has earned nothing.
        for (auto& s : star) show(s, false);
        if (rm::Text* t = levelTimeText.get()) t->text = "--:--";
        show(levelLock, true);
        if (rm::Button* b = levelButton.get()) b->interactable = false;
        return;
    }
    show(levelLock, false);
    if (rm::Button* b = levelButton.get()) b->interactable = true;
    if (PrefsManager::getLevelCompleteStatus(levelNo) == PrefsManager::completed) {
        if (rm::Text* t = levelTimeText.get()) t->text = std::to_string(PrefsManager::getLevelBestTime(levelNo)) + " sec";
        show(starPanel, true);
        for (auto& s : star) show(s, false);
        int stars = PrefsManager::getLevelsStars(levelNo);
        // Bounded by both the record and the list: 2 stars with 3 objects lights star[0] and
        // star[1].
        for (int i = 0; i < stars && i < int(star.size()); ++i) show(star[i], true);
    } else {
        for (auto& s : star) show(s, false);
        if (rm::Text* t = levelTimeText.get()) t->text = "--:--";
    }
}

// Nothing here tests isOpen(); start() keeps a closed level from being pressed by making its
// button non-interactable.
void LevelSelection::loadLevel() {
    if (rm::AudioSource* s = source.get()) s->play();
    PrefsManager::setCurrentLevel(levelNo);
    PrefsManager::setGunType(gunTypeRecomended);
}

void LevelSelection::describe(rm::Describer& d) const {
    d.field("levelNo", levelNo);
    d.field("open", isOpen());
    d.field("gunTypeRecomended", gunTypeRecomended);
}
