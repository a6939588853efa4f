#pragma once
// The gameplay scene's content from the shipped data, loaded once per test
// program (levels, maps and guns do not change between tests).

#include "game/scenes/GameplayScene.h"

#include <gtest/gtest.h>

inline const GameplayScene::Content& shippedContent() {
    static const GameplayScene::Content c = [] {
        std::string err;
        auto loaded = GameplayScene::load(err);
        EXPECT_TRUE(loaded) << err;
        return loaded ? std::move(*loaded) : GameplayScene::Content{};
    }();
    return c;
}
