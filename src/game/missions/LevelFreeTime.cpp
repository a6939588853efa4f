#include "game/missions/LevelFreeTime.h"
