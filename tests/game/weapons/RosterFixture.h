#pragma once
// The kit rig with one gun of the roster in hand, its model carrying every
// clip the roster's guns name, at short lengths:
//   fire fire1 fire2 0.5 s, reload reload1 1.0 s, reload2 0.6 s, bolt pump 0.4 s,
//   toreload 0.3 s, reloadonce 0.5 s, reloadlast 0.4 s, reloadlast2 0.6 s.

#include "game/weapons/KitFixture.h"

#include <initializer_list>
#include <string>
#include <utility>

inline void addRosterClips(rm::GameObject& model) {
    auto* anim = model.getComponent<rm::LegacyAnimation>();
    for (auto [n, l] : {std::pair{"fire1", 0.5f}, {"fire2", 0.5f}, {"reload1", 1.0f}, {"bolt", 0.4f}, {"pump", 0.4f},
                        {"toreload", 0.3f}, {"reloadonce", 0.5f}, {"reloadlast", 0.4f}, {"reloadlast2", 0.6f}})
        anim->addClip(clipOf(n, l));
}

class RosterTest : public KitTest {
public:
    // A gun of type G starting with `clip` cartridges (so that is its capacity).
    template <class G>
    G& arm(int clip, std::function<void(G&, rm::SceneBuild&)> wire = {}) {
        G* made = nullptr;
        build({[&made, clip](rm::GameObject& o) {
                  addRosterClips(o);
                  made = o.addComponent<G>();
                  made->currentammo = clip;
                  made->fireSound = silentClip("shot", 0.3f);
                  return made;
              }},
              [&made, wire](rm::SceneBuild& b) {
                  if (wire) wire(*made, b);
              });
        return *made;
    }
    // A child of the gun's model, for muzzles, belt cartridges and the like.
    rm::GameObject* part(rm::SceneBuild& b, const std::string& name) {
        return b.scene().createObject(name, &guns.back()->gameObject());
    }
    rm::AudioSource* source(rm::SceneBuild& b, const std::string& name) {
        auto* s = part(b, name)->addComponent<rm::AudioSource>();
        s->setPlayOnAwake(false);
        return s;
    }
    void ready() { t.stepSeconds(0.4f); }
    void tap(const char* name) {
        hold(name);
        t.step();
        hold(name, false);
    }
    std::string clipNow() { return guns[0]->myanimation->isPlaying() ? guns[0]->myanimation->currentClip() : ""; }
};
