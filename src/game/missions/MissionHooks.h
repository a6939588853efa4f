#pragma once
// The game's rules inside the shooter framework's handlers: enemy deaths
// count against the wave, friendly deaths cost a star, player hits on a
// head part are headshots, the player's death loses the level, civilians
// and hostage-takers shot by the player, and the fall from the train.

class MissionHooks {
public:
    // Idempotent; the level controller installs them when it is created.
    static void install();
};
