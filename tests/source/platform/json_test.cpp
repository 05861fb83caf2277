#include "platform/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

TEST(Json, WritesThreeLayoutsWithSortedMembers) {
    const JsonValue value = JsonValue::Parse(R"({"b": [1, {"c": null}], "a": {}, "é": []})");
    EXPECT_EQ(value.ToString(true, true), R"({"a":{},"b":[1,{"c":null}],"é":[]})");
    EXPECT_EQ(value.ToString(true, false), R"({ "a" : {}, "b" : [ 1, { "c" : null } ], "é" : [] })");
    EXPECT_EQ(value.ToString(false, false),
              "{\n\t\"a\" : {},\n\t\"b\" : [\n\t\t1,\n\t\t{\n\t\t\t\"c\" : null\n\t\t}\n\t],\n\t\"é\" : []\n}");
}

TEST(Json, WritesScalars) {
    const JsonValue values = JsonValue::MakeArray(
        {JsonValue::GetUndefined(), true, 1.0, 0.1, 1e21, -std::numeric_limits<double>::infinity(), "\n\"/\\\x01\x7F"});
    EXPECT_EQ(values.ToString(true, true),
              "[null,true,1.0,0.10000000000000001,1e+21,-1.7976931348623157e+308,"
              "\"\\n\\\"\\/\\\\\\u0001\x7F\"]");
}

TEST(Json, ReadsLeniently) {
    const std::pair<const char*, const char*> cases[] = {
        {"/* a **/ [1, // b\n 2,] trailing", "[1,2]"},
        {"{a:True, 'b' : Null, $c_1:False, a:+5,}", R"({"$c_1":false,"a":5,"b":null})"},
        {"[-0, 7, -0.5, 9223372036854775807]", "[0,7,-0.5,9223372036854775807]"},
        {R"("\u00e9\u0041\u3042\ud83d\ude00")", "\"éAあ\xED\xA0\xBD\xED\xB8\x80\""},
        {"/1", "1"},
        {"[007, .5, -.5, 00, -01.5e1]", "[7,0.5,-0.5,0,-15.0]"},
        {"\f{:1,\v1.5:2, -a:3, []:4}\x01", R"({"":1,"-a":3,"1.5":2,"[]":4})"},
        // A name without quotes runs to the colon.
        {R"({"a":"b",,"c":"d"})", R"({",\"c\"":"d","a":"b"})"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(JsonValue::Parse(text).ToString(true, true), expected) << text;
    // Every control byte is a blank, a zero byte too.
    constexpr char kControlBlanks[] = "\0[1,\x1F 2]";
    EXPECT_EQ(JsonValue::Parse(std::string(kControlBlanks, sizeof kControlBlanks - 1)).ToString(true, true), "[1,2]");
}

TEST(Json, ReadsWhatIsNoSmallIntegerAsADouble) {
    EXPECT_EQ(JsonValue::Parse("9223372036854775808"), JsonValue(0x1p63));
    EXPECT_EQ(JsonValue::Parse("1E5"), JsonValue(1e5));
    EXPECT_EQ(JsonValue::Parse("1" + std::string(40, '0')), JsonValue(1e40));
    EXPECT_EQ(JsonValue::Parse("1e999"), JsonValue(std::numeric_limits<double>::infinity()));
}

TEST(Json, KeepsTheDigitsOfANumberOnlyUpToTheirCaps) {
    // The integer digits, sign included, stop at 21 characters, the fraction at 24 and the exponent at 31; the
    // digits past a cap are read and dropped. A cut never changes the magnitude of the integer or the exponent: the
    // integer is scaled by its dropped digits, and the zeros that lead either fill no cap. The fraction keeps only
    // what fits, so a fraction whose first other digit lies past its cap reads as zero.
    const std::pair<std::string, JsonValue> cases[] = {
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"+00000000000000000000000000007", std::int64_t{7}},
        {"100000000000000000000", 1e20},
        {"1234567890123456789012345", 1.2345678901234568e24},
        {"-1" + std::string(40, '0') + ".5e-40", -1.0},
        {"0." + std::string(21, '0') + "1", 1e-22},
        {"0." + std::string(22, '0') + "1", 0.0},
        {"1e" + std::string(28, '0') + "5", 1e5},
        {"1e" + std::string(29, '0') + "5", 1e5},
        {"1e-" + std::string(40, '0') + "5", 1e-5},
        {"1e" + std::string(29, '1'), std::numeric_limits<double>::infinity()},
        {"1E00", 1.0},
        {"[1" + std::string(30, '9') + "]", JsonValue::MakeArray({2e30})},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(JsonValue::Parse(text), expected) << text;
}

TEST(Json, AnyFaultMakesTheWholeDocumentUndefined) {
    for (const char* text :
         {"",    "// only", "FALSE", "nULL",   "tru",     "1.",          "1e",      "1e+",       "-",
          "+",   "+-1",     "[,1]",  "[1 2]",  "[1,",     "{a",          "{a:}",    "{a:1 b:2}", "{a}",
          "{,}", "'a'",     "\"a",   "\"\t\"", R"("\'")", R"("\u12G4")", R"("\u1)", "[[1],[x]]", "/ 1"})
        EXPECT_FALSE(JsonValue::Parse(text).IsDefined()) << text;
    EXPECT_FALSE(JsonValue::Parse(std::string(100'000, '[') + std::string(100'000, ']')).IsDefined());
    EXPECT_TRUE(JsonValue::Parse(std::string(100, '[') + std::string(100, ']')).IsDefined());
    EXPECT_FALSE(JsonValue(1).Get("a").Get("b").IsDefined());
}
