#include "game/missions/LevelTimeTrial.h"
