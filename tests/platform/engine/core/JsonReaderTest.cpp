/*
 * Checks that valid JSON is parsed into the given value, that nesting beyond a limit is refused,
 * and that errors do not repeat the input's text.
 */
#include "platform/engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rm {
namespace {

// Brackets nested `depth` levels with nothing inside: a depth of 2 gives "[[]]".
std::string nested(int depth, char open, char close) { return std::string(size_t(depth), open) + std::string(size_t(depth), close); }

TEST(JsonReader, ReadsOrdinaryJson) {
    nlohmann::json j;
    std::string error;
    ASSERT_TRUE(JsonReader::parse(R"([{"a":"x","b":[1,2,{"c":null}]}])", j, error)) << error;
    EXPECT_EQ(j[0]["b"][2]["c"], nullptr);
    EXPECT_EQ(j[0]["a"], "x");
}

TEST(JsonReader, DepthLimitCountsArraysAndObjects) {
    nlohmann::json j;
    std::string error;
    EXPECT_TRUE(JsonReader::parse(nested(32, '[', ']'), j, error));
    EXPECT_FALSE(JsonReader::parse(nested(33, '[', ']'), j, error));
    EXPECT_NE(error.find("deeper than 32"), std::string::npos) << error;
    // The successful parse above had filled `j`, so this shows that a failed one resets it to
    // null.
    EXPECT_TRUE(j.is_null());

    std::string objects;
    for (int i = 0; i < 4; ++i) objects += "{\"k\":";
    objects += "1";
    objects += std::string(4, '}');
    // Four nested objects fit a limit of 4 and fail at 3; the innermost 1 adds no level.
    EXPECT_TRUE(JsonReader::parse(objects, j, error, 4));
    EXPECT_FALSE(JsonReader::parse(objects, j, error, 3));
    EXPECT_FALSE(JsonReader::parse("[1,[2,[3,[4]]],5]", j, error, 3));
    // Far too deep for a recursive reader: still a plain error.
    EXPECT_FALSE(JsonReader::parse(nested(60000, '[', ']'), j, error));
}

TEST(JsonReader, ErrorsGiveThePlaceNotTheText) {
    nlohmann::json j;
    std::string error;
    // The marker word stands beside each fault, so an error that quoted the input would show it.
    // Empty input must fail too.
    for (const char* bad : {R"({"accessWord": "CanaryWord-77" oops})", R"(["CanaryWord-77")", "", "CanaryWord-77"}) {
        EXPECT_FALSE(JsonReader::parse(bad, j, error)) << bad;
        EXPECT_EQ(error.find("CanaryWord"), std::string::npos) << error;
        EXPECT_NE(error.find("not valid JSON"), std::string::npos);
    }
}

} // namespace
} // namespace rm
