/*
 * Tests strict JSON reading and tolerant writing. Parsing applies limits on size, depth and number
 * of values, refuses repeated keys unless told otherwise, and reports the reason with the place
 * where it went wrong. The typed reads then give a value only when its type and range fit, and an
 * empty optional otherwise, so loading code needs no exceptions.
 */
#include <gtest/gtest.h>

#include "engine/io/Json.h"

using namespace kv;

TEST(Json, ParseAppliesLimitsAndRejectsWhatIsNotSoundJson) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The limits are 64 bytes and 4 levels: four nested arrays pass and five do not, and 70 spaces
    // plus a digit make 71 bytes.
    const JsonLimits limits{64, 4};
    // The number 1e400 is valid grammar but overflows a double, whose largest value is about
    // 1.8e308. The last case hides brackets behind an escaped quote, which must not end the string
    // for the depth count.
    const std::vector<Case> cases{
        {R"({"a":[1,2,{"b":"[[[[[["}]})", true},  // brackets inside strings do not count
        {"[[[[1]]]]", true},
        {"[[[[[1]]]]]", false},
        {std::string(70, ' ') + "1", false},
        {R"({"a":1e400})", false},
        {R"({"a":-1e400})", false},
        {R"({"a":NaN})", false},
        {"{\"a\":\"\xff\xfe\"}", false},
        {R"({"a":1,})", false},
        {"", false},
        {R"("text")", true},
        {R"({"a":"\"[[[[[["})", true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto v = parse_json(c.text, limits, &error);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // The error text is set exactly when the parse is refused.
        EXPECT_EQ(error.empty(), c.ok) << c.text;
    }
}

TEST(Json, ValuesAtEveryDepthCountAgainstTheLimit) {
    JsonLimits limits;
    limits.max_values = 4;  // the object, the array and its two elements: keys do not count
    JsonError error;
    EXPECT_TRUE(parse_json(R"({"a":[1,{}]})", limits, error));
    // The null is the fifth value, one over the limit.
    EXPECT_FALSE(parse_json(R"({"a":[1,{}],"b":null})", limits, error));
    EXPECT_EQ(json_error_text(error), "too many values");
    EXPECT_FALSE(parse_json(R"([[],[],[],[],[]])", limits, error));
}

TEST(Json, AKeyWrittenTwiceIsRefusedWithItsPlaceOrKeptLastWhenAllowed) {
    struct Case {
        std::string text;
        std::vector<std::string> places;
    };
    // Each repeat after the first adds one place, in document order, so three z keys give b.z
    // twice. The same key in sibling or nested objects is no repeat, as the last case shows.
    const std::vector<Case> cases{
        {R"({"x":1,"x":2})", {"x"}},
        {R"({"items":[{"a":1},{"b":1,"c":[],"b":2}]})", {"items[1].b"}},
        {R"({"a":{"b":{"c":1,"c":{"c":3}}}})", {"a.b.c"}},
        {R"([[{"k":1}],[5,{"k":1,"k":2}]])", {"[1][1].k"}},
        {R"({"a":[1,{"z":1}],"b":{"z":1,"z":2,"z":3},"a":0})", {"b.z", "b.z", "a"}},
        {R"({"x":1,"y":{"x":2},"z":[{"x":3},{"x":4}]})", {}},
    };
    for (const Case& c : cases) {
        JsonError error;
        std::vector<std::string> places;
        auto refused = parse_json(c.text, {}, error, &places);
        EXPECT_EQ(places, c.places) << c.text;
        EXPECT_EQ(refused.has_value(), c.places.empty()) << c.text;
        if (!c.places.empty()) {
            EXPECT_EQ(json_error_text(error), c.places[0] + ": a key is written twice");
        }
        JsonLimits lenient;
        lenient.allow_duplicate_keys = true;
        EXPECT_TRUE(parse_json(c.text, lenient, error)) << c.text;
    }
    JsonLimits lenient;
    lenient.allow_duplicate_keys = true;
    JsonError error;
    // When repeats are allowed the later value wins, so x becomes 2.
    EXPECT_EQ(parse_json(R"({"x":1,"y":0,"x":2})", lenient, error), Json({{"x", 2}, {"y", 0}}));
}

TEST(Json, ParseKeepsKeyOrder) {
    auto v = parse_json(R"({"z":1,"a":2,"m":3})");
    ASSERT_TRUE(v);
    // A key-sorted object would write a, m, z here.
    EXPECT_EQ(to_json_text(*v), R"({"z":1,"a":2,"m":3})");
}

TEST(Json, TypedReadsCheckTypeAndRange) {
    const Json o = {{"b", true},   {"n", 2.5},    {"w", 3.0},    {"i", 3},
                    {"s", "text"}, {"neg", -1.0}, {"big", 1e300}};
    EXPECT_EQ(json_bool(o, "b"), true);
    EXPECT_EQ(json_bool(o, "n"), std::nullopt);
    EXPECT_EQ(json_number(o, "i"), 3.0);
    EXPECT_EQ(json_number(o, "s"), std::nullopt);
    // Both ends of the range are included, and a real such as 3.0 counts as whole.
    EXPECT_EQ(json_whole(o, "w", 1, 3), 3);
    EXPECT_EQ(json_whole(o, "i", 1, 3), 3);
    EXPECT_EQ(json_whole(o, "n", 0, 10), std::nullopt);
    EXPECT_EQ(json_whole(o, "neg", 0, 10), std::nullopt);
    // The range test has to come before any conversion to an integer, because converting 1e300 is
    // undefined behaviour in C++.
    EXPECT_EQ(json_whole(o, "big", 0, 10), std::nullopt);
    EXPECT_EQ(json_string(o, "s"), "text");
    EXPECT_EQ(json_string(o, "missing"), std::nullopt);
    // Asking an array for a key gives nothing instead of throwing.
    EXPECT_EQ(json_string(Json::array({1}), "s"), std::nullopt);
}

TEST(Json, NumbersBecomeRealsThatCompareEqualToWholeValues) {
    Json v = {{"a", 3}, {"b", {1, 2.5, {{"c", 4}}}}, {"d", "5"}};
    // Works in place and descends through arrays and objects, while text that looks like a number
    // stays text.
    convert_numbers_to_reals(v);
    EXPECT_TRUE(v["a"].is_number_float());
    EXPECT_EQ(v["a"], 3);
    EXPECT_TRUE(v["b"][2]["c"].is_number_float());
    EXPECT_TRUE(v["d"].is_string());
}

TEST(Json, TextWithInvalidUtf8IsWrittenNotThrown) {
    // The literal is split because a hex escape would swallow the following b as another digit.
    Json v = {{"name", std::string("a\xff") + "b"}};
    // The library's default dump throws on bytes that are not UTF-8; what replaces them is left
    // open, so long as the result parses.
    std::string text = to_json_text(v);
    EXPECT_TRUE(parse_json(text).has_value()) << text;
}
