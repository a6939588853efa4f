/*
 * Forwards the toggle to the touch kit belonging to this engine.
 */
#include "game/player/UICompatibility.h"

#include "platform/touchkit/TouchKit.h"

void UICompatibility::SetCompatibility(bool value) { rm::TouchKit::of(engine()).setUiCompatibility(value); }
