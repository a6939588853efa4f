#pragma once
// A level whose timer counts down from `levelsTime`; reaching 0 loses it.

#include "game/missions/Level.h"

class LevelTimeTrial : public Level {
public:
    int levelsTime = 0;
    int timeFor3Star = 0;
    int timeFor2Star = 0;

    // Each read stores its answer in the backing value; each write ignores
    // its argument and stores the same answer.
    LevelMode mode() override { return _mode = LevelMode::TimeTrial; }
    void setMode(LevelMode) override { _mode = LevelMode::TimeTrial; }
    int levelTime() override { return _levelTime = levelsTime; }
    void setLevelTime(int) override { _levelTime = levelsTime; }
    int time3Star() override { return _time3Star = timeFor3Star; }
    void setTime3Star(int) override { _time3Star = timeFor3Star; }
    int time2Star() override { return _time2Star = timeFor2Star; }
    void setTime2Star(int) override { _time2Star = timeFor2Star; }
};
