#pragma once
// Marks the object whose bounces are counted; nothing else.

#include "platform/engine/core/Component.h"

class Ball : public rm::Component {};
