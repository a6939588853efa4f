/*
 * Turns a campaign's JSON, from a string or a file, into a CampaignData, or into an error text and
 * no value. One DataReader passes through the whole descent from campaign to level to wave to
 * actor, and its failed state is what stops the loops and discards the result. The path string
 * handed down at each step, such as $.levels with an index, tells the reader where a fault lies.
 * Ranges are checked as fields are read, and whether a level can be won is checked once its actors
 * are all in.
 */
#include "game/missions/LevelLoader.h"

#include "platform/shooter/DataReader.h"

#include <cstdlib>

namespace {

using rm::DataReader;
using Json = DataReader::Json;

// A word's index here equals its ActorData::Kind value, because kActorKinds is kept in enum order.
// The table is constexpr, so it is ready before this initialiser runs.
const std::vector<std::string> kKinds = [] {
    std::vector<std::string> words;
    for (const ActorKindName& k : kActorKinds) words.emplace_back(k.type);
    return words;
}();

// Reads the shared fields first, then only those the kind uses. A key that belongs to another kind
// is not looked at: hitPoints on a wall leaves the default 100.
ActorData readActor(DataReader& r, const Json& a, const std::string& p) {
    ActorData d;
    if (!r.requireObject(a, p)) return d;
    d.kind = ActorData::Kind(r.getEnum(a, p, "type", kKinds, 0, true));
    d.name = r.getString(a, p, "name", "");
    d.position = r.getPosition(a, p, "position", d.position, true);
    d.yaw = r.getFloat(a, p, "yaw", 0.0f, false, -360.0f, 360.0f);
    d.size = r.getVec3(a, p, "size", d.size);
    // Applies to every kind, even those without a volume; an omitted size passes with its default
    // of 1 on each axis.
    if (d.size.x <= 0.0f || d.size.y <= 0.0f || d.size.z <= 0.0f || d.size.x > 1000.0f || d.size.y > 1000.0f ||
        d.size.z > 1000.0f)
        r.fail(DataReader::at(p, "size"), "three sizes above 0 and at most 1000");
    bool character = d.kind == ActorData::Kind::Enemy || d.kind == ActorData::Kind::Friendly;
    if (character) {
        d.hitPoints = r.getFloat(a, p, "hitPoints", d.hitPoints, false, 1.0f, LevelLoader::kMaxHitPoints);
        d.headMultiplier = r.getFloat(a, p, "headMultiplier", d.headMultiplier, false, 0.0f, 100.0f);
        d.mobile = r.getBool(a, p, "mobile", false);
        d.viewRange = r.getFloat(a, p, "viewRange", d.viewRange, false, 0.0f, 2.0f * DataReader::kWorldLimit);
        d.accuracy = r.getFloat(a, p, "accuracy", d.accuracy, false, 0.0f, 1.0f);
        d.damage = r.getFloat(a, p, "damage", d.damage, false, 0.0f, LevelLoader::kMaxDamage);
        d.reactionTime = r.getFloat(a, p, "reactionTime", d.reactionTime, false, 0.0f, 60.0f);
        // The list's presence is what turns patrolling on. An empty list or a single point gets
        // past the array bounds but is refused below, since a patrol needs two ends.
        if (const Json* pts = r.boundedArray(a, p, "patrol", false, 0, 64)) {
            d.patrol = true;
            for (size_t i = 0; i < pts->size(); ++i)
                d.patrolPoints.push_back(r.readPosition((*pts)[i], DataReader::at(DataReader::at(p, "patrol"), i)));
            if (d.patrolPoints.size() < 2 && !r.failed())
                r.fail(DataReader::at(p, "patrol"), "at least two patrol points");
        }
    }
    if (character) {
        // There is no separate key for boarding: giving boardAt makes the actor a boarder.
        // boardDelay is read either way and means nothing without it.
        if (a.is_object() && a.contains("boardAt")) {
            d.boards = true;
            d.boardAt = r.getVec3(a, p, "boardAt", d.boardAt);
        }
        d.boardDelay = r.getFloat(a, p, "boardDelay", d.boardDelay, false, 0.0f, 60.0f);
    }
    if (d.kind == ActorData::Kind::Civilian) d.layer = r.getInt(a, p, "layer", 0, false, 0, 1);
    if (d.kind == ActorData::Kind::Hostage) {
        d.lady = r.getBool(a, p, "lady", false);
        d.triggerRadius = r.getFloat(a, p, "triggerRadius", d.triggerRadius, false, 0.1f, 100.0f);
    }
    if (d.kind == ActorData::Kind::AmmoBox) d.ammoShare = r.getFloat(a, p, "share", d.ammoShare, false, 0.05f, 4.0f);
    return d;
}

// Appends to out in file order, which stays as it was when the list is absent. The loop ends at
// the first failure; the actor that failed is still appended, but the campaign holding it is then
// dropped.
void readActors(DataReader& r, const Json& obj, const std::string& p, std::vector<ActorData>& out) {
    const Json* list = r.boundedArray(obj, p, "actors", false, 0, LevelLoader::kMaxActors);
    if (!list) return;
    for (size_t i = 0; i < list->size() && !r.failed(); ++i)
        out.push_back(readActor(r, (*list)[i], DataReader::at(DataReader::at(p, "actors"), i)));
}

// Accepts 1 to 64 ASCII letters, digits, '_' or '-'. Dots and slashes are refused, so a name
// cannot carry a folder or an extension.
bool validMapName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Each kind should be listed once: a repeated one would count its actors twice.
int countOf(const std::vector<ActorData>& actors, std::initializer_list<ActorData::Kind> kinds) {
    int n = 0;
    for (const ActorData& a : actors)
        for (ActorData::Kind k : kinds) n += a.kind == k ? 1 : 0;
    return n;
}

// What loads but could never be won: a wave that asks for more kills (or
// rescued friendlies) than there is anything to kill (or rescue), or more
// enemies than the game can run at once.
void checkPlayable(DataReader& r, const LevelRecordData& d, const std::string& p) {
    using K = ActorData::Kind;
    // Enemies, captors of hostage scenes and robbed registers each count as one kill.
    const int everywhere = countOf(d.actors, {K::Enemy, K::Hostage, K::CashRegister});
    // A running total for the whole level, beginning with the actors outside any wave. With 3 of
    // those and waves of 5 and 6 enemies it ends at 14, which is compared with kMaxEnemies after
    // the loop. Hostage scenes and registers are left out of this total.
    int enemies = countOf(d.actors, {K::Enemy});
    for (size_t i = 0; i < d.waves.size(); ++i) {
        const WaveData& w = d.waves[i];
        const std::string wp = DataReader::at(DataReader::at(p, "waves"), i);
        // Level-wide actors count towards every wave. With 2 enemies and 1 register for the level,
        // and 4 enemies and 1 hostage scene in the wave, killable is 3 + 5 = 8, so a levelsEnemy
        // of 9 is refused.
        const int killable = everywhere + countOf(w.actors, {K::Enemy, K::Hostage, K::CashRegister});
        if (w.levelsEnemy > killable) {
            r.fail(DataReader::at(wp, "levelsEnemy"),
                   "at most the " + std::to_string(killable) + " enemies, hostage scenes and cash registers the wave places");
            return;
        }
        const int friendlies = countOf(d.actors, {K::Friendly}) + countOf(w.actors, {K::Friendly});
        if (w.levelsFriendly > friendlies) {
            r.fail(DataReader::at(wp, "levelsFriendly"),
                   "at most the " + std::to_string(friendlies) + " friendlies the wave places");
            return;
        }
        enemies += countOf(w.actors, {K::Enemy});
    }
    if (enemies > LevelLoader::kMaxEnemies)
        r.fail(DataReader::at(p, "waves"), "at most " + std::to_string(LevelLoader::kMaxEnemies) + " enemies in a level");
}

// Reads one level and its waves. After a failure the record may be half filled, so callers must
// look at r.failed() before using it.
LevelRecordData readLevel(DataReader& r, const Json& l, const std::string& p) {
    LevelRecordData d;
    if (!r.requireObject(l, p)) return d;
    d.name = r.getString(l, p, "name", "", true);
    // Start-up refuses a level of the shipped campaigns without a map.
    d.map = r.getString(l, p, "map", "");
    // An omitted map arrives as an empty string and is let through here.
    if (!r.failed() && !d.map.empty() && !validMapName(d.map))
        r.fail(DataReader::at(p, "map"), "the name of a map (letters, digits, '_', '-')");
    d.mode = r.getEnum(l, p, "mode", {"TimeTrial", "FreeTime"}, 0, true);
    // A TimeTrial level must give its limit, from 0 to 86400 seconds. A FreeTime level may not
    // have the key at all, even with the value 0.
    if (d.mode == 0) d.levelsTime = r.getInt(l, p, "levelsTime", 0, true, 0, 24 * 3600);
    else if (l.is_object() && l.contains("levelsTime") && !r.failed())
        r.fail(DataReader::at(p, "levelsTime"), "no time limit in a FreeTime level");
    d.timeFor3Star = r.getInt(l, p, "timeFor3Star", 0, true, 0, 24 * 3600);
    d.timeFor2Star = r.getInt(l, p, "timeFor2Star", 0, true, 0, 24 * 3600);
    d.controlType = r.getEnum(l, p, "controlType", {"walkable", "Standing"}, 0);
    d.LevelStartMessage = r.getString(l, p, "LevelStartMessage", "");
    // Cash sums of a level stay far from the int range whatever the counts.
    d.headShotCount = r.getInt(l, p, "headShotCount", 0, false, 0, LevelLoader::kMaxEnemies);
    d.rewardFor1HeadShot = r.getInt(l, p, "rewardFor1HeadShot", 100, false, 0, LevelLoader::kMaxReward);
    d.rewardFor1SavedFriendly = r.getInt(l, p, "rewardFor1SavedFriendly", 50, false, 0, LevelLoader::kMaxReward);
    d.cashFor1Star = r.getInt(l, p, "cashFor1Star", 0, false, 0, LevelLoader::kMaxReward);
    d.playerStart = r.getPosition(l, p, "playerStart", d.playerStart, true);
    d.playerYaw = r.getFloat(l, p, "playerYaw", 0.0f, false, -360.0f, 360.0f);
    d.makeObjectChiledOfPosition = r.getBool(l, p, "makeObjectChiledOfPosition", false);
    d.AnimationTimePerLevel = r.getFloat(l, p, "AnimationTimePerLevel", 0.0f, false, 0.0f, 600.0f);
    d.TrainLevel = r.getBool(l, p, "TrainLevel", false);
    d.trainAnimator = r.getBool(l, p, "trainAnimator", false);
    d.jeepAnimator = r.getBool(l, p, "jeepAnimator", false);
    if (const Json* env = r.boundedArray(l, p, "enviromentToActivate", false, 0, LevelLoader::kMaxActors))
        for (size_t i = 0; i < env->size(); ++i) {
            // The type is tested first so that get<std::string> only ever runs on a string.
            if (!(*env)[i].is_string()) {
                r.fail(DataReader::at(DataReader::at(p, "enviromentToActivate"), i), "a string");
                break;
            }
            d.enviromentToActivate.push_back((*env)[i].get<std::string>());
        }
    d.setPiece = r.getString(l, p, "setPiece", "");
    if (!r.failed() && d.setPiece != "" && d.setPiece != "train" && d.setPiece != "departingTrain" && d.setPiece != "horse")
        r.fail(DataReader::at(p, "setPiece"), "\"train\", \"departingTrain\" or \"horse\"");
    // A route that is present must have two to four points, whatever the set piece is.
    if (const Json* route = r.array(l, p, "horseRoute", false)) {
        for (size_t i = 0; i < route->size() && !r.failed(); ++i)
            d.horseRoute.push_back(r.readVec3((*route)[i], DataReader::at(DataReader::at(p, "horseRoute"), i)));
        if (!r.failed() && (d.horseRoute.size() < 2 || d.horseRoute.size() > 4))
            r.fail(DataReader::at(p, "horseRoute"), "two to four way points");
    }
    // Catches a horse level that omits the route; a route given as an empty list has already
    // failed above.
    if (!r.failed() && d.setPiece == "horse" && d.horseRoute.empty())
        r.fail(DataReader::at(p, "horseRoute"), "the horse's way points");
    const Json* waves = r.boundedArray(l, p, "waves", true, 1, LevelLoader::kMaxWaves);
    if (waves)
        for (size_t i = 0; i < waves->size() && !r.failed(); ++i) {
            const Json& w = (*waves)[i];
            std::string wp = DataReader::at(DataReader::at(p, "waves"), i);
            if (!r.requireObject(w, wp)) break;
            WaveData wd;
            // A wave of no enemies would never end: nothing would run the check.
            wd.levelsEnemy = r.getInt(w, wp, "levelsEnemy", 0, true, 1, LevelLoader::kMaxEnemies);
            wd.levelsFriendly = r.getInt(w, wp, "levelsFriendly", 0, false, 0, LevelLoader::kMaxEnemies);
            wd.civiliansLayerChange = r.getBool(w, wp, "civiliansLayerChange", false);
            readActors(r, w, wp, wd.actors);
            d.waves.push_back(std::move(wd));
        }
    readActors(r, l, p, d.actors);
    // Runs last because it compares the waves' targets with complete actor lists; counts from a
    // half-read level would mean nothing.
    if (!r.failed()) checkPlayable(r, d, p);
    return d;
}

}  // namespace

// An unset or empty REDMESA_DATA_DIR falls back to the relative folder data, so "sheriff" gives
// data/levels/sheriff.json. The variable is read on each call.
std::string LevelLoader::pathFor(const std::string& campaign) {
    const char* dir = std::getenv("REDMESA_DATA_DIR");
    return std::string(dir && *dir ? dir : "data") + "/levels/" + campaign + ".json";
}

namespace {

// The shared second half of parse and load. A single fault anywhere rejects the whole campaign,
// and error is written only in that case.
std::optional<CampaignData> readCampaign(DataReader& r, const Json& root, std::string& error) {
    CampaignData out;
    out.campaign = r.getString(root, "$", "campaign", "", true);
    if (!r.failed() && out.campaign != "sheriff" && out.campaign != "gangster")
        r.fail("$.campaign", "\"sheriff\" or \"gangster\"");
    const Json* levels = r.boundedArray(root, "$", "levels", true, 1, LevelLoader::kMaxLevels);
    if (levels)
        for (size_t i = 0; i < levels->size() && !r.failed(); ++i)
            out.levels.push_back(readLevel(r, (*levels)[i], DataReader::at("$.levels", i)));
    if (r.failed()) {
        error = r.error();
        return std::nullopt;
    }
    return out;
}

}  // namespace

// The text comes from the caller; file is only passed to the reader and is not opened here.
std::optional<CampaignData> LevelLoader::parse(const std::string& text, const std::string& file, std::string& error) {
    DataReader r(file);
    Json root;
    if (!r.parse(text, root)) {
        error = r.error();
        return std::nullopt;
    }
    return readCampaign(r, root, error);
}

// Differs from parse only in letting the reader fetch the text from path; a file that cannot be
// parsed ends here, before any field is read.
std::optional<CampaignData> LevelLoader::load(const std::string& path, std::string& error) {
    DataReader r(path);
    Json root;
    if (!r.parseFile(path, root)) {
        error = r.error();
        return std::nullopt;
    }
    return readCampaign(r, root, error);
}
