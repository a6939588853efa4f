#pragma once
// People and horses of primitives. A character is the anim layer's
// FigureRig (bone-named child objects) with boxes hung on each bone, so the
// pose code turns them; the head is its own part (for headshots), with a
// hat and, for outlaws, a bandana. Factions read at a glance: outlaws in
// black and oxblood, lawmen in tan with a star, civilians in Sunday
// colours, hostages in white shirts with bound hands. Every part is the
// shared unit box with a tint, so a crowd is drawn in a few instanced calls.

namespace rm {
class GameObject;
class Scene;
} // namespace rm

enum class Faction { Outlaw, Lawman, Civilian, Hostage };

struct FigureBuilder {
    static rm::GameObject* character(rm::Scene& scene, rm::GameObject* parent, Faction faction, int seed);
    // Standing on its hooves at the origin, facing +Z.
    static rm::GameObject* horse(rm::Scene& scene, rm::GameObject* parent, int seed);
};
