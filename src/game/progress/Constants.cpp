/*
 * Reads and writes small progress values in the active preference store and pays out rewarded
 * videos. Cash is handed to PrefsManager, while sound, locks, stars and experience use the local
 * helpers, which do not save. The player level is not stored; it is worked out from the experience
 * on each call.
 */
#include "game/progress/Constants.h"

#include "game/missions/MissionServices.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace {

constexpr std::array<int, 12> kExperience = {0, 10, 110, 310, 500, 1000, 2000, 5000, 10000, 15000, 20000, 5000000};

// Puts the mutable statics back to their starting values, so a new one needs a line here as well
// as its definition below.
const bool kReset = rm::registerStaticReset([] {
    Constants::ShowFleshEffect = true;
    Constants::selectedLevel = 0;
    Constants::playerLevelExperience = kExperience;
});

int readInt(const std::string& key, int def) {
    rm::PrefStore* s = rm::PrefStore::active();
    return s ? s->getInt(key, def) : def;
}

void writeInt(const std::string& key, int value) {
    if (rm::PrefStore* s = rm::PrefStore::active()) s->setInt(key, value);
}

} // namespace

bool Constants::ShowFleshEffect = true;
int Constants::selectedLevel = 0;
std::array<int, 12> Constants::playerLevelExperience = kExperience;

int Constants::getCoins() { return PrefsManager::getTotalCash(); }

void Constants::setCoins(int v) {
    // PrefsManager::setTotalCash adds, so turning negatives into 0 means cash cannot be spent
    // through this setter.
    if (v < 0) v = 0;
    PrefsManager::setTotalCash(v);
    rm::Log::debug(fmt::format("{} Value of coins in constant", v));
}

bool Constants::getIsSound() { return readInt("Sound", isSound) != 0; }
void Constants::setIsSound(bool on) { writeInt("Sound", on ? 1 : 0); }

bool Constants::isLevelLocked(int levelNum) {
    if (levelNum == 0) return false;
    return readInt(PrefsManager::key(levelPref, levelNum), 0) == 0;
}

bool Constants::UnlockNextLevel(int levelNum) {
    const std::string next = PrefsManager::key(levelPref, levelNum + 1);
    if (readInt(next, 0) != 0) return false;
    writeInt(next, 1);
    return true;
}

int Constants::GetLevelStars(int levelNumber) const { return readInt(PrefsManager::key(levelStarPrefs, levelNumber), 0); }

int Constants::setLevelStars(int levelNumber, int stars) {
    stars = std::clamp(stars, 0, totalStars);
    writeInt(PrefsManager::key(levelStarPrefs, levelNumber), stars);
    // Without a store the fallback returns the clamped stars: 5 gives 3 even though nothing was
    // kept.
    return readInt(PrefsManager::key(levelStarPrefs, levelNumber), stars);
}

int Constants::getPlayerXP() { return readInt("playerXP", 10); }

void Constants::setPlayerXP(int value) {
    // The wider type lets the sum be clamped before it can overflow int. A first award of 25
    // stores 25, not 35, because the getter's default of 10 is not used here.
    long long sum = static_cast<long long>(readInt("playerXP", 0)) + value;
    sum = std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    writeInt("playerXP", static_cast<int>(sum));
}

// Finds the first threshold above the experience and steps back one: 310 is first exceeded by 500
// at index 4, giving level 3. The table must stay ascending. From 5000000 up the result is 11, and
// negative experience gives -1.
int Constants::getPlayerLevel() {
    const int xp = getPlayerXP();
    for (size_t i = 0; i < playerLevelExperience.size(); ++i)
        if (playerLevelExperience[i] > xp) return static_cast<int>(i) - 1;
    return static_cast<int>(playerLevelExperience.size()) - 1;
}

bool Constants::isXpReached(int xplevel) { return getPlayerLevel() >= xplevel; }

void Constants::RewardedAd(std::string_view _rewardType, int _reward) {
    rm::Log::debug(fmt::format("Video Complete{}", _rewardType));
    MissionServices* services = MissionServices::current();
    if (_rewardType == "Continue") {
        // The revive needs the HUD; without one there is nothing to revive.
        if (services) services->hudVideoComplete();
    } else if (_rewardType == "cash") {
        PrefsManager::setTotalCash(_reward);
        if (services) {
            services->popup("complete", "Congratulations", "Free Cash is received!", false);
            services->refreshMenuCash(PrefsManager::getTotalCash());
            services->hudDoubleCash();
        }
    }
    // Runs for every reward type, unknown ones included, so time is back at normal speed after the
    // video.
    if (rm::Engine* engine = rm::Engine::current()) engine->time().setTimeScale(1.0f);
}
