#pragma once
// A headless engine with a fresh preference store made active, and a way to
// read what actually reached the disk.

#include "harness/TestEngine.h"
#include "platform/engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() : store(engine.userDir() + "/prefs.json") { rm::PrefStore::setActive(&store); }
    ~ProgressTest() override { rm::PrefStore::setActive(nullptr); }

    std::unique_ptr<rm::PrefStore> disk() const { return std::make_unique<rm::PrefStore>(store.path()); }

    rm::TestEngine engine;
    rm::PrefStore store;
};
