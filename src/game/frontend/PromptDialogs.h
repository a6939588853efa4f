#pragma once
// Ready-made dialogs for the prompts, built with the UI toolkit and their
// buttons wired, for the scene builders. Each prompt that lives for the
// whole run is a root object of its own with its own canvas, drawn above
// the menus:
//
//   RatePrompt/RateDialog/{Title, Star1..Star5, Rate, No}
//   UpdatePrompt/UpdateDialog/{Title, Update, Cancel}
//   MoreGames                          (RemoteDataConnector + MoreGame)
//   <quit dialog>/Tiles/Tile0..TileN   (one promotion tile per link)
//
// Dialogs start hidden; the prompts show them.

#include <string>
#include <vector>

namespace rm {
struct GameConfig;
class GameObject;
class Scene;
} // namespace rm

class MoreGame;
class QuitGame_Manager;
class RateUS_Popup;
class UpDateGame;

class PromptDialogs {
public:
    static constexpr int kSortOrder = 50;

    static RateUS_Popup* buildRatePrompt(rm::Scene& scene);
    static UpDateGame* buildUpdatePrompt(rm::Scene& scene, bool restrictUpdate = false);
    // The fetch is set up from the configuration (service, sheet, access word).
    static MoreGame* buildMoreGames(rm::Scene& scene, const rm::GameConfig& config);
    // Tiles under `quitDialog`, one per link; a tile's press opens its link.
    static QuitGame_Manager* addQuitTiles(rm::GameObject& quitDialog, const std::vector<std::string>& links);
};
