#pragma once
// The players and damage handlers of each engine, kept as they wake and
// leave, so brains that look for targets every frame need not walk and
// cast every object of the scene.
//
// Entries are in the order their objects were made, which is the order a
// scene walk finds them in; `each*` hands over only those such a walk would
// give (active in the hierarchy, enabled, not destroyed). Components join
// on awake and leave in their destructor, so no entry outlives its object.

#include <vector>

namespace rm {

class CharacterDamage;
class Component;
class Engine;
class FpsPlayer;

class CharacterRegistry {
public:
    static void add(Engine& engine, CharacterDamage* c);
    static void add(Engine& engine, FpsPlayer* p);
    static void remove(const Engine* engine, CharacterDamage* c);
    static void remove(const Engine* engine, FpsPlayer* p);

    // `f` must not wake or free characters while it runs.
    template <class F> static void eachCharacter(const Engine& engine, F&& f) {
        for (CharacterDamage* c : characters(engine))
            if (listed(*toComponent(c))) f(c);
    }
    template <class F> static void eachPlayer(const Engine& engine, F&& f) {
        for (FpsPlayer* p : players(engine))
            if (listed(*toComponent(p))) f(p);
    }

    // Every entry, listed or not.
    static const std::vector<CharacterDamage*>& characters(const Engine& engine);
    static const std::vector<FpsPlayer*>& players(const Engine& engine);
    // What a scene walk would hand over.
    static bool listed(const Component& c);

private:
    static Component* toComponent(CharacterDamage* c);
    static Component* toComponent(FpsPlayer* p);
};

} // namespace rm
