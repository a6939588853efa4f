/*
 * Checks that the standard clip library holds more than 30 clips.
 */
#include "platform/engine/audio/ClipLibrary.h"
#include <gtest/gtest.h>
TEST(Clips, Smoke) { EXPECT_GT(rm::ClipLibrary::standard().size(), 30u); }
