/*
 * Writes the level's settings to a Describer, reading the backing fields directly because this
 * method is const and the virtual getters are not.
 */
#include "game/missions/Level.h"

#include "platform/engine/core/Describer.h"

void Level::describe(rm::Describer& d) const {
    d.field("mode", _mode == LevelMode::TimeTrial ? "TimeTrial" : "FreeTime");
    d.field("levelTime", _levelTime);
    d.field("time3Star", _time3Star);
    d.field("time2Star", _time2Star);
    d.field("waves", int(levelsWave.size()));
    d.field("headShotCount", headShotCount);
    d.field("cashFor1Star", cashFor1Star);
}
