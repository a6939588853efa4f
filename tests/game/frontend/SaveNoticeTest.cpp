#include "game/frontend/DesktopSettings.h"
#include "game/frontend/SaveNotice.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace rm;

namespace {

// The banner comes with the first failed save, goes after a few seconds,
// and never comes back in the same run, whatever fails later.
TEST(SaveNoticeTest, TheFirstFailedSaveIsShownOnceForAFewSeconds) {
    TestEngine t;
    SaveNotice* notice = SaveNotice::install(t.engine());
    GameObject* banner = notice->banner.get();
    ASSERT_NE(banner, nullptr);
    t.step();
    EXPECT_FALSE(banner->activeSelf());

    int fail = ENOSPC;
    t.prefs().setFaultHook([&](PrefStore::SaveStep s) { return s == PrefStore::SaveStep::Write ? fail : 0; });
    t.prefs().setInt("Cash", 1700);
    EXPECT_FALSE(t.prefs().save());
    t.step();
    EXPECT_TRUE(banner->activeSelf());
    t.stepSeconds(SaveNotice::kShowSeconds + 0.5f);
    EXPECT_FALSE(banner->activeSelf());

    // Saving works again, then fails again: a new streak, and no second banner.
    fail = 0;
    EXPECT_TRUE(t.prefs().save());
    fail = EIO;
    t.prefs().setInt("Cash", 1800);
    EXPECT_FALSE(t.prefs().save());
    EXPECT_EQ(t.prefs().failedSaves(), 2);
    t.stepSeconds(1.0f);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_TRUE(notice->shown());
    t.prefs().setFaultHook({});
}

TEST(SaveNoticeTest, AFailedSettingsSaveShowsItToo) {
    TestEngine t;
    SaveNotice* notice = SaveNotice::install(t.engine());
    t.step();
    EXPECT_FALSE(notice->banner->activeSelf());
    // A file where the folder should be: the save cannot happen.
    DesktopSettings s;
    EXPECT_FALSE(s.save("/dev/null/settings.json"));
    t.step();
    EXPECT_TRUE(notice->banner->activeSelf());
}

} // namespace
