#pragma once
// The game's rules inside the shooter framework's handlers: enemy deaths
// count against the wave, friendly deaths cost a star, player hits on a
// head part are headshots, the player's death loses the level, civilians
// and hostage-takers shot by the player, and the fall from the train. Also
// the mission scene's answers to the rest of the game: the HUD's answers to
// a watched video, the popups and the rate prompt's completion count.

namespace rm {
class Engine;
}
class UIController;

class MissionHooks {
public:
    // Installs them in `engine`'s services; a scene builder calls it once
    // per build, with the HUD it built (or none).
    static void install(rm::Engine& engine, UIController* hud);
    // Only the popups: they go to the popup framework's dialog.
    static void installPopups(rm::Engine& engine);
};
