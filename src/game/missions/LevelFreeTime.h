/*
 * Answers the level properties with fixed values: FreeTime mode, a zero time limit and the star
 * times held in its own two fields.
 */
#pragma once
// A level whose timer counts up from 0 without a limit.

#include "game/missions/Level.h"

class LevelFreeTime : public Level {
public:
    int timeFor3Star = 0;
    int timeFor2Star = 0;

    // The getter also stores its answer, so the backing value agrees after a call.
    LevelMode mode() override { return _mode = LevelMode::FreeTime; }
    void setMode(LevelMode) override { _mode = LevelMode::FreeTime; }
    int levelTime() override { return _levelTime = 0; }
    void setLevelTime(int) override { _levelTime = 0; }
    int time3Star() override { return _time3Star = timeFor3Star; }
    // The argument is ignored; the threshold changes only through timeFor3Star.
    void setTime3Star(int) override { _time3Star = timeFor3Star; }
    int time2Star() override { return _time2Star = timeFor2Star; }
    void setTime2Star(int) override { _time2Star = timeFor2Star; }
};
