#pragma once
// The level record: everything the level controller and the HUD need to
// run one level. Pure data plus four virtual properties (mode, levelTime,
// time3Star, time2Star) that the two kinds of level answer for themselves.
// The controller reads those four only through the properties.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

enum class LevelMode : int32_t { TimeTrial = 0, FreeTime = 1 };

class Level : public rm::Component {
public:
    enum class ControlType : int32_t { walkable = 0, Standing = 1 };

    struct Wave {
        rm::Ref<rm::GameObject> waveParent;
        int levelsEnemy = 0;
        int levelsFriendly = 0;
    };

    // Environment animation objects (their animators); optional.
    rm::Ref<rm::GameObject> trainAnimator;
    rm::Ref<rm::GameObject> jeepAnimator;
    float AnimationTimePerLevel = 0.0f;
    ControlType controlType = ControlType::walkable;
    std::vector<rm::Ref<rm::GameObject>> enviromentToActivate;
    std::string LevelStartMessage;
    std::vector<Wave> levelsWave;
    int headShotCount = 0;
    int rewardFor1HeadShot = 100;
    int rewardFor1SavedFriendly = 50;
    int cashFor1Star = 0;
    rm::Ref<rm::GameObject> playerStartPosition;
    bool makeObjectChiledOfPosition = false;
    bool TrainLevel = false;

    // Backing values of the virtual properties.
    LevelMode _mode = LevelMode::TimeTrial;
    int _levelTime = 0;
    int _time3Star = 0;
    int _time2Star = 0;

    virtual LevelMode mode() { return _mode; }
    virtual void setMode(LevelMode v) { _mode = v; }
    virtual int levelTime() { return _levelTime; }
    virtual void setLevelTime(int v) { _levelTime = v; }
    virtual int time3Star() { return _time3Star; }
    virtual void setTime3Star(int v) { _time3Star = v; }
    virtual int time2Star() { return _time2Star; }
    virtual void setTime2Star(int v) { _time2Star = v; }

    void describe(rm::Describer& d) const override;

protected:
    Level() = default;
};
