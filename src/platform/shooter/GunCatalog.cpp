/*
 * Reads the gun list from JSON into specs and maps guns to weapon slots. Loading from a path and
 * parsing a text meet in one shared pass, which checks the entries, then the starter guns, and
 * returns a catalog only if the reader recorded no failure. Lookups then search the finished list
 * by category and id, and the slot functions convert between that pair and one number.
 */
#include "platform/shooter/GunCatalog.h"

#include "platform/shooter/DataReader.h"

#include <cstdlib>
#include <set>

namespace rm {

std::string GunCatalog::defaultPath() {
    const char* dir = std::getenv("REDMESA_DATA_DIR");
    // An empty variable counts as unset; otherwise the path would become /guns.json at the file
    // system root.
    return std::string(dir && *dir ? dir : "data") + "/guns.json";
}

std::optional<GunCatalog> GunCatalog::load(const std::string& path, std::string& error) {
    DataReader r(path);
    DataReader::Json root;
    if (!r.parseFile(path, root)) {
        error = r.error();
        return std::nullopt;
    }
    return read(r, root, error);
}

std::optional<GunCatalog> GunCatalog::parse(const std::string& text, const std::string& file, std::string& error) {
    DataReader r(file);
    DataReader::Json root;
    if (!r.parse(text, root)) {
        error = r.error();
        return std::nullopt;
    }
    return read(r, root, error);
}

std::optional<GunCatalog> GunCatalog::read(DataReader& r, const nlohmann::json& root, std::string& error) {
    GunCatalog out;
    const auto* guns = r.boundedArray(root, "$", "guns", true, 1, kSlotCount);
    std::set<std::pair<int, int>> seen;
    if (guns) {
        for (size_t i = 0; i < guns->size() && !r.failed(); ++i) {
            const auto& g = (*guns)[i];
            std::string p = DataReader::at("$.guns", i);
            if (!r.requireObject(g, p)) break;
            GunSpec s;
            s.category = GunCategory(r.getEnum(g, p, "category", {"primary", "secondary", "melee"}, 0, true));
            // The category is read first because it sets the highest id: 5 for primaries, 4 for
            // secondaries, 0 for melee.
            int maxId = s.category == GunCategory::Primary ? kPrimaryCount - 1
                      : s.category == GunCategory::Secondary ? kSecondaryCount - 1 : 0;
            s.id = r.getInt(g, p, "id", 0, true, 0, maxId);
            s.name = r.getString(g, p, "name", "", true);
            s.price = r.getInt(g, p, "price", 0, false, 0, 100000000);
            s.roster = r.getString(g, p, "roster", "");
            s.damage = r.getFloat(g, p, "damage", s.damage, true, 0.0f, 10000.0f);
            s.pellets = r.getInt(g, p, "pellets", s.pellets, false, 1, 64);
            s.spread = r.getFloat(g, p, "spread", s.spread, false, 0.0f, 45.0f);
            // Defaults to a quarter of the spread just read, so 4 degrees from the hip becomes 1
            // when aimed; spread must therefore be read before it.
            s.spreadAimed = r.getFloat(g, p, "spreadAimed", s.spread * 0.25f, false, 0.0f, 45.0f);
            s.range = r.getFloat(g, p, "range", s.range, false, 0.1f, 2.0f * DataReader::kWorldLimit);
            s.force = r.getFloat(g, p, "force", s.force, false, 0.0f, 1000.0f);
            s.fireInterval = r.getFloat(g, p, "fireInterval", s.fireInterval, false, 0.01f, 60.0f);
            s.fireClipLength = r.getFloat(g, p, "fireClipLength", s.fireInterval, false, 0.0f, 60.0f);
            s.clip = r.getInt(g, p, "clip", s.clip, s.category != GunCategory::Melee, 0, 1000);
            s.reserve = r.getInt(g, p, "reserve", s.reserve, false, 0, 100000);
            s.reloadTime = r.getFloat(g, p, "reloadTime", s.reloadTime, false, 0.0f, 60.0f);
            s.zoomFov = r.getFloat(g, p, "zoomFov", s.zoomFov, false, 1.0f, 179.0f);
            s.scope = r.getString(g, p, "scope", "");
            // Pellets are tested before the secondary category, so a secondary with several
            // pellets gets the shotgun sound. The shot_ prefix matters, since ShooterSounds::flat
            // picks the audio bus by it.
            const char* shot = s.category == GunCategory::Melee ? "swing_1"
                             : s.pellets > 1                    ? "shot_shotgun"
                             : s.category == GunCategory::Secondary ? "shot_revolver" : "shot_rifle";
            s.fireSound = r.getString(g, p, "fireSound", shot);
            s.reloadSound = r.getString(g, p, "reloadSound", s.pellets > 1 ? "reload_shell" : "reload_clip");
            // Ids may repeat across categories, so the pair is the key; with it unique, no two
            // guns share a slot.
            if (!r.failed() && !seen.insert({int(s.category), s.id}).second)
                r.fail(DataReader::at(p, "id"), "an id not used by another gun of its category");
            out.m_guns.push_back(std::move(s));
        }
    }
    // Every player starts with the knife and the first gun of each kind.
    if (!r.failed())
        for (auto [category, name] : {std::pair{GunCategory::Melee, "melee"}, std::pair{GunCategory::Primary, "primary"},
                                      std::pair{GunCategory::Secondary, "secondary"}})
            if (!out.find(category, 0)) {
                r.fail("$.guns", std::string("the starter ") + name + " gun (id 0)");
                break;
            }
    if (r.failed()) {
        error = r.error();
        return std::nullopt;
    }
    return out;
}

// The pointer refers into the catalog's own list, so it must not outlive the catalog.
const GunSpec* GunCatalog::find(GunCategory category, int id) const {
    for (const auto& g : m_guns)
        if (g.category == category && g.id == id) return &g;
    return nullptr;
}

// Melee ignores the id. For the others the id must be in its category's range, since primary 5
// gives slot 6 and secondary 0 follows at slot 7.
int GunCatalog::slotOf(GunCategory category, int id) {
    switch (category) {
    case GunCategory::Melee: return 0;
    case GunCategory::Primary: return id + 1;
    case GunCategory::Secondary: return id + 1 + kPrimaryCount;
    }
    return -1;
}

// Undoes slotOf: slot 8 is above the 6 primaries, so it is secondary 8 - 1 - 6 = 1. A slot out of
// range, or one whose gun is not in the file, gives null.
const GunSpec* GunCatalog::atSlot(int slot) const {
    if (slot == 0) return find(GunCategory::Melee, 0);
    if (slot >= 1 && slot <= kPrimaryCount) return find(GunCategory::Primary, slot - 1);
    if (slot > kPrimaryCount && slot < kSlotCount) return find(GunCategory::Secondary, slot - 1 - kPrimaryCount);
    return nullptr;
}

} // namespace rm
