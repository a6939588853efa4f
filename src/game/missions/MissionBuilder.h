#pragma once
// Builds the missions of the gameplay scene from data: both campaigns'
// level objects with their records (and the waves and actors of the level
// to be played, or of all), the two level controllers and their manager,
// the player with the framework weapon set from the gun data, and the HUD
// with its dialogs.

#include "game/missions/LevelData.h"

#include <string>

namespace rm {
class Scene;
class GameObject;
class GunCatalog;
class FpsPlayer;
}
class LevelsController;
class UIController;

struct MissionScene {
    LevelsController* sheriff = nullptr;
    LevelsController* gangster = nullptr;
    UIController* hud = nullptr;
    rm::FpsPlayer* player = nullptr;
    rm::GameObject* playerObject = nullptr;
};

class MissionBuilder {
public:
    struct Setup {
        const CampaignData* sheriff = nullptr;
        const CampaignData* gangster = nullptr;
        const rm::GunCatalog* guns = nullptr;
        // A flat ground at height 0, for missions built without a map.
        bool groundPlane = false;
        // The one level whose actors and waves are built (campaign 0 or 1,
        // level index); the others keep only their records. -1: every level.
        int playedCampaign = -1;
        int playedLevel = -1;
    };

    // Into `scene` (which need not be live yet).
    static MissionScene build(rm::Scene& scene, const Setup& setup);

    // Names given to built actors, for scripts and tests: "Enemy<wave>_<n>"
    // unless the data names them.
    static std::string actorName(const ActorData& a, int wave, int index);
};
