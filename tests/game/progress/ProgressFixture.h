#pragma once
// A headless engine, whose fresh preference store is the active one, and a
// way to read what actually reached the disk.

#include "harness/TestEngine.h"
#include "platform/engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <memory>

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() { EXPECT_EQ(rm::PrefStore::active(), &store); }
    // Unsaved economy writes would otherwise be saved after the harness has
    // removed its folder, making it again.
    ~ProgressTest() override { store.save(); }

    std::unique_ptr<rm::PrefStore> disk() const { return std::make_unique<rm::PrefStore>(store.path()); }

    rm::TestEngine engine;
    rm::PrefStore& store = engine.prefs();
};
