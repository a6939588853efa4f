#pragma once
// The guns of data/guns.json: what the shop sells (id, category, name,
// price) and how each behaves in the hand (damage, rays per shot and their
// spread, range, fire interval, clip and reserve, reload time, zoom and
// scope). Both player stacks read it.
//
// Ids are per category: primary 0..5, secondary 0..4, and one melee entry.
// The framework weapon set orders them melee, primaries, secondaries, so
// primary p sits at slot p + 1 and secondary s at slot s + 7.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace rm {

class DataReader;

enum class GunCategory { Primary = 0, Secondary = 1, Melee = 2 };

struct GunSpec {
    int id = 0;
    GunCategory category = GunCategory::Primary;
    std::string name;
    int price = 0;
    std::string roster;          // the weapon-kit class that models it
    float damage = 20.0f;        // per ray
    int pellets = 1;             // rays per shot
    float spread = 0.0f;         // degrees off the aim, hip fire
    float spreadAimed = 0.0f;    // degrees off the aim, zoomed
    float range = 200.0f;
    float force = 2.0f;          // push on what a ray hits
    float fireInterval = 0.3f;   // seconds between shots
    float fireClipLength = 0.3f; // length of the fire animation
    int clip = 6;
    int reserve = 30;
    float reloadTime = 2.0f;
    float zoomFov = 45.0f;
    std::string scope;           // scope picture shown while zoomed; empty for none
    std::string fireSound;       // names in the sound bank
    std::string reloadSound;
};

class GunCatalog {
public:
    static constexpr int kPrimaryCount = 6;
    static constexpr int kSecondaryCount = 5;
    static constexpr int kSlotCount = 1 + kPrimaryCount + kSecondaryCount;

    // Parses the text of a guns file; on a fault returns nothing and sets
    // `error` to "file: $.path: expected ...".
    static std::optional<GunCatalog> parse(const std::string& text, const std::string& file, std::string& error);
    static std::optional<GunCatalog> load(const std::string& path, std::string& error);
    // data/guns.json under the data folder ($REDMESA_DATA_DIR, else ./data).
    static std::string defaultPath();

    const std::vector<GunSpec>& guns() const { return m_guns; }
    const GunSpec* find(GunCategory category, int id) const;
    // The gun at a framework weapon slot (0 melee, p + 1, s + 7).
    const GunSpec* atSlot(int slot) const;
    static int slotOf(GunCategory category, int id);

private:
    std::vector<GunSpec> m_guns;
    static std::optional<GunCatalog> read(DataReader& r, const nlohmann::json& root, std::string& error);
};

} // namespace rm
