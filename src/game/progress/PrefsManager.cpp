/*
 * Maps named progress values to keys in the active preference store. Getters and setters pass
 * through typed helpers, and those through store(), the one place that reports a missing store.
 * The setters for cash and grenades add to the old value, whereas the others overwrite.
 * initFirstRun() builds a new player's record out of the same setters.
 */
#include "game/progress/PrefsManager.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/prefs/PrefStore.h"

#include <fmt/format.h>

#include <limits>

namespace {

// Looked up on each call rather than kept, so a change of active store takes effect at once;
// callers must handle null.
rm::PrefStore* store() {
    rm::PrefStore* s = rm::PrefStore::active();
    if (!s) rm::Log::once(rm::LogLevel::Warning, "PrefsManager.nostore", "PrefsManager: no preference store; progress is not kept");
    return s;
}

int readInt(const std::string& key, int def) {
    rm::PrefStore* s = store();
    return s ? s->getInt(key, def) : def;
}

std::string readString(const std::string& key, std::string_view def) {
    rm::PrefStore* s = store();
    return s ? s->getString(key, def) : std::string(def);
}

void writeInt(const std::string& key, int value) {
    if (rm::PrefStore* s = store()) {
        s->setInt(key, value);
        // Saving per write means a batch such as initFirstRun() saves eight times, with each step
        // saved before the next.
        s->save();
    }
}

void writeString(const std::string& key, std::string_view value) {
    if (rm::PrefStore* s = store()) {
        s->setString(key, value);
        s->save();
    }
}

// Cash and grenades are unbounded by design, but an int sum past its range
// would be undefined; it sticks at the limit instead.
int addSaturated(int a, int b) {
    // Widening one operand makes the addition itself 64-bit: 2147483600 + 100 then compares as too
    // large and returns 2147483647.
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

} // namespace

// Key text is the saved format, so changing a prefix or suffix orphans existing records. Constants
// calls this without a suffix: its lock for level 3 is "Level3", distinct from "Level3Stars" here.
std::string PrefsManager::key(std::string_view prefix, int index, std::string_view suffix) {
    return fmt::format("{}{}{}", prefix, index, suffix);
}

void PrefsManager::setLevelsStars(int level, int stars) { writeInt(key("Level", level, "Stars"), stars); }
int PrefsManager::getLevelsStars(int level) { return readInt(key("Level", level, "Stars"), 0); }
void PrefsManager::setLevelBestTime(int level, int second) { writeInt(key("Level", level, "BestTime"), second); }
int PrefsManager::getLevelBestTime(int level) { return readInt(key("Level", level, "BestTime"), 0); }
void PrefsManager::setLevelCompleteStatus(int index, std::string_view status) {
    writeString(key("Level", index, "CompleteStatus"), status);
}
// A level with no stored status reads as the word Null, which is ordinary text that callers must
// compare against.
std::string PrefsManager::getLevelCompleteStatus(int index) { return readString(key("Level", index, "CompleteStatus"), "Null"); }

void PrefsManager::setCurrentLevel(int index) { writeInt("CurrentLevel", index); }
int PrefsManager::getCurrentLevel() { return readInt("CurrentLevel", 0); }
void PrefsManager::setCurrentLevelStatus(int index, std::string_view status) {
    writeString(key("CurrentLevel", index, "Status"), status);
}
std::string PrefsManager::getCurrentLevelStatus(int index) { return readString(key("CurrentLevel", index, "Status"), ""); }

// The spelling in these keys is part of the saved data, so altering it would make an already
// stored level read as 0.
void PrefsManager::setCurrentSherifLevel(int index) { writeInt("CurrentSherifLevel", index); }
int PrefsManager::getCurrentSherifLevel() { return readInt("CurrentSherifLevel", 0); }
void PrefsManager::setCurrentGangsterLevel(int index) { writeInt("CurrentGangsterLevel", index); }
int PrefsManager::getCurrentGangsterLevel() { return readInt("CurrentGangsterLevel", 0); }
void PrefsManager::setCurrentSherifLevelStatus(int index, std::string_view status) {
    writeString(key("CurrentSherifLevel", index, "Status"), status);
}
std::string PrefsManager::getCurrentSherifLevelStatus(int index) {
    return readString(key("CurrentSherifLevel", index, "Status"), "");
}
void PrefsManager::setCurrentGangsterLevelStatus(int index, std::string_view status) {
    writeString(key("CurrentGangsterLevel", index, "Status"), status);
}
std::string PrefsManager::getCurrentGangsterLevelStatus(int index) {
    return readString(key("CurrentGangsterLevel", index, "Status"), "");
}

// There is no floor: -200 on a balance of 100 stores -100, so a purchase must check the balance
// first.
void PrefsManager::setTotalCash(int amount) { writeInt("PlayerTotalCash", addSaturated(getTotalCash(), amount)); }
int PrefsManager::getTotalCash() { return readInt("PlayerTotalCash", 0); }

void PrefsManager::setSelectedGun(int index) { writeInt("SelectedGun", index); }
// The fallback is 1 whereas initFirstRun() stores 0, so the selection differs before and after the
// first-run setup.
int PrefsManager::getSelectedGun() { return readInt("SelectedGun", 1); }
void PrefsManager::setSelectedSecondary(int index) { writeInt("SelectedSecondaryGun", index); }
int PrefsManager::getSelectedSecondary() { return readInt("SelectedSecondaryGun", 1); }
void PrefsManager::setGunType(int type) { writeInt("gunType", type); }
int PrefsManager::getGunType() { return readInt("gunType", 1); }
void PrefsManager::setGunStatus(int gunID, std::string_view status) { writeString(key("SetGun", gunID, "Status"), status); }
std::string PrefsManager::getGunStatus(int gunID) { return readString(key("SetGun", gunID, "Status"), ""); }
void PrefsManager::setSecondaryStatus(int gunID, std::string_view status) {
    writeString(key("SetSecondary", gunID, "Status"), status);
}
std::string PrefsManager::getSecondaryStatus(int gunID) { return readString(key("SetSecondary", gunID, "Status"), ""); }

// Starting from the unset default of 3, a first throw of -1 stores 2.
void PrefsManager::setGrenadesAmount(int amount) { writeInt("Grenades", addSaturated(getGrenadesAmount(), amount)); }
int PrefsManager::getGrenadesAmount() { return readInt("Grenades", 3); }

void PrefsManager::setFirstTimePlay(std::string_view status) { writeString("FirstTimePlayer", status); }
std::string PrefsManager::getFirstTimePlay() { return readString("FirstTimePlayer", ""); }

void PrefsManager::initFirstRun() {
    // Anything other than the No marker, an unset one included, leads to the setup. Without a
    // store the marker cannot be kept, so this never returns early.
    if (getFirstTimePlay() == no) return;
    setGunStatus(0, unLocked);
    setSecondaryStatus(0, unLocked);
    setCurrentLevelStatus(0, unLocked);
    setCurrentLevel(0);
    setSelectedGun(0);
    setSelectedSecondary(0);
    // This adds to the stored cash; it comes to 500 because an unset balance reads 0.
    setTotalCash(500);
    setFirstTimePlay(no);
}
