/*
 * Holds one process-wide map from engine to its characters and players, each list sorted by object
 * id. Adding makes the engine's entry on demand and removing drops it once both lists are empty.
 * Lookups only read the map, and listed does the filtering at the time of the walk, so disabled
 * components keep their place.
 */
#include "platform/shooter/CharacterRegistry.h"

#include "platform/engine/core/GameObject.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"

#include <algorithm>
#include <unordered_map>

namespace rm {

namespace {

struct Lists {
    std::vector<CharacterDamage*> characters;
    std::vector<FpsPlayer*> players;
};

// Keyed by engine; an engine's entry goes when its last component leaves.
std::unordered_map<const Engine*, Lists>& registry() {
    static std::unordered_map<const Engine*, Lists> r;
    return r;
}

// Adding the same component twice changes nothing. The binary search needs the list sorted
// already: with ids 3, 7 and 9, a new 5 goes in before 7.
template <class T> void insertByAge(std::vector<T*>& v, T* c) {
    if (std::find(v.begin(), v.end(), c) != v.end()) return;
    uint64_t id = c->gameObject().id();
    auto at = std::upper_bound(v.begin(), v.end(), id, [](uint64_t i, T* e) { return i < e->gameObject().id(); });
    v.insert(at, c);
}

// `list` picks which of the two lists to work on. The component is only compared by address and
// the engine only used as a key, so this can be called from a destructor.
template <class T> void erase(const Engine* engine, T* c, std::vector<T*> Lists::*list) {
    auto it = registry().find(engine);
    if (it == registry().end()) return;
    auto& v = it->second.*list;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    if (it->second.characters.empty() && it->second.players.empty()) registry().erase(it);
}

}  // namespace

void CharacterRegistry::add(Engine& engine, CharacterDamage* c) { insertByAge(registry()[&engine].characters, c); }
void CharacterRegistry::add(Engine& engine, FpsPlayer* p) { insertByAge(registry()[&engine].players, p); }
void CharacterRegistry::remove(const Engine* engine, CharacterDamage* c) { erase(engine, c, &Lists::characters); }
void CharacterRegistry::remove(const Engine* engine, FpsPlayer* p) { erase(engine, p, &Lists::players); }

// Uses find, since operator[] would leave behind an empty entry for an engine that has nothing
// registered.
const std::vector<CharacterDamage*>& CharacterRegistry::characters(const Engine& engine) {
    static const std::vector<CharacterDamage*> none;
    auto it = registry().find(&engine);
    return it == registry().end() ? none : it->second.characters;
}

const std::vector<FpsPlayer*>& CharacterRegistry::players(const Engine& engine) {
    static const std::vector<FpsPlayer*> none;
    auto it = registry().find(&engine);
    return it == registry().end() ? none : it->second.players;
}

bool CharacterRegistry::listed(const Component& c) {
    return c.isActiveAndEnabled() && !c.isDestroyed() && !c.gameObject().isDestroyed();
}

// Defined here because the conversion to the base class needs the full types, which the header
// only forward declares.
Component* CharacterRegistry::toComponent(CharacterDamage* c) { return c; }
Component* CharacterRegistry::toComponent(FpsPlayer* p) { return p; }

} // namespace rm
