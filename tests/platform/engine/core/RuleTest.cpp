// A rule nobody installed does nothing, returns its default and says so
// once per engine; installed, it runs; a fresh engine starts empty.

#include "harness/TestEngine.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeping the rules in one struct lets an engine own them as a unit: owned<CountRules>() gives
// back the same instance on each call to that engine. The names passed here are what the log lines
// show.
struct CountRules {
    rm::Rule<int(int)> doubled{"test.doubled"};
    rm::Rule<void(std::string&)> append{"test.append"};
    rm::Rule<void()> ads{"test.ads", rm::RuleBase::Absence::MayBeAbsent};
};

TEST(Rule, CalledEmptyItDoesNothingAndLogsOnce) {
    rm::Engine engine;
    CountRules& rules = engine.owned<CountRules>();
    rm::LogCapture log;
    std::string s = "x";
    for (int i = 0; i < 3; ++i) {
        // An empty rule returns the default int, 0, where the installed version would give 42.
        EXPECT_EQ(rules.doubled(21), 0);
        rules.append(s);
    }
    EXPECT_EQ(s, "x");
    EXPECT_EQ(log.count("rule test.doubled was called but nothing installed it"), 1);
    EXPECT_EQ(log.count("rule test.append was called"), 1);
    // Logging stops after the first empty call, but counting doesn't: all three loop passes are
    // recorded.
    EXPECT_EQ(rules.doubled.missedCalls(), 3);
    EXPECT_FALSE(rules.doubled.installed());
}

TEST(Rule, InstalledItRunsAndMissesNothing) {
    rm::Engine engine;
    CountRules& rules = engine.owned<CountRules>();
    rules.doubled.install([](int v) { return v * 2; });
    rules.append.install([](std::string& s) { s += "y"; });
    rm::LogCapture log;
    std::string s = "x";
    EXPECT_EQ(rules.doubled(21), 42);
    rules.append(s);
    EXPECT_EQ(s, "xy");
    EXPECT_EQ(rules.doubled.missedCalls(), 0);
    EXPECT_FALSE(log.contains("nothing installed"));
    // Cleared, it is the null version again.
    rules.doubled.clear();
    EXPECT_EQ(rules.doubled(21), 0);
    // The calls made while it was installed logged nothing, so this is the first empty call and it
    // writes the line.
    EXPECT_EQ(log.count("rule test.doubled was called"), 1);
}

TEST(Rule, OneThatMayBeAbsentSaysSoQuietly) {
    rm::Engine engine;
    rm::LogCapture log;
    CountRules& rules = engine.owned<CountRules>();
    // Called empty like the others, but declared MayBeAbsent, so the usual line must not appear.
    rules.ads();
    EXPECT_TRUE(rules.ads.mayBeAbsent());
    EXPECT_FALSE(log.contains("nothing installed"));
}

TEST(Rule, EachEngineOwnsItsOwnAndAFreshOneStartsEmpty) {
    rm::LogCapture log;
    {
        rm::TestEngine first;
        first->owned<CountRules>().doubled.install([](int v) { return v * 2; });
        EXPECT_EQ(first->owned<CountRules>().doubled(2), 4);
        rm::Engine other;
        // The install on first must not show up in a second engine living at the same time.
        EXPECT_FALSE(other.owned<CountRules>().doubled.installed());
        EXPECT_EQ(&first->owned<CountRules>(), &first->owned<CountRules>());
    }
    rm::TestEngine second;
    EXPECT_FALSE(second->owned<CountRules>().doubled.installed());
    // The once is per engine: the fresh one says it again.
    EXPECT_EQ(second->owned<CountRules>().doubled(2), 0);
    rm::Engine third;
    EXPECT_EQ(third.owned<CountRules>().doubled(2), 0);
    // One line each from second and third; first had the rule installed when called, and other was
    // asked but never called.
    EXPECT_EQ(log.count("rule test.doubled was called"), 2);
}

} // namespace
