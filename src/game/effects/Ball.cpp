#include "game/effects/Ball.h"
