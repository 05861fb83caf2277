/*
 * Holds the JSON parser and writer to the grammar from both sides. Two tables fix which texts
 * parse to a defined value and where the parser may stop early. RandomValues then builds value
 * trees from a fixed seed, and each tree has to compare equal after ToString and Parse in three
 * layouts. The last test covers what can't survive that trip, namely undefined members, NaN,
 * infinity and very deep nesting, so the generator makes none of these.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/json.h"

// Valid and invalid texts by the kinds of the JSON grammar, and values written and read back.

namespace {

using namespace std::string_literals;

TEST(JsonSuite, AcceptsEveryValidText) {
    const std::string texts[] = {
        // structure and blanks
        "[]",
        "{}",
        " [] ",
        "\t\r\n[\r\n]\t",
        "[[[[[]]]]]",
        R"({"a":{"b":{"c":[]}}})",
        "1",
        "\"x\"",
        "null",
        "true",
        "false",
        "[null,true,false]",
        // arrays
        "[1,2,3]",
        "[ 1 , 2 ]",
        "[\"\",\"\"]",
        "[[],{}]",
        "[-1]",
        "[1e1]",
        // objects
        R"({"a":1})",
        R"({"a":1,"b":2})",
        R"({ "a" : [ ] })",
        R"({"":0})",
        R"({"a":1,"a":2})",
        R"({"\u0000":1})",
        R"({"é":"ü"})",
        // numbers
        "0",
        "-0",
        "123",
        "-123",
        "0.5",
        "-0.5",
        "1e5",
        "1E5",
        "1e+5",
        "1e-5",
        "1.5e10",
        "0e0",
        "-0.0e-0",
        "9223372036854775807",
        "-9223372036854775808",
        "9223372036854775808",
        "1e308",
        "1e-400",
        "123456789012345e-3",
        // strings
        R"("")",
        R"(" ")",
        R"("\"")",
        R"("\\")",
        R"("\/")",
        R"("\b\f\n\r\t")",
        R"("\u0041")",
        R"("\u00e9")",
        R"("\uD83D\uDE00")",
        R"("\u0000")",
        "\"\x7F\"",
        "\"\xC3\xA9\"",
        "\"\xE3\x81\x82\"",
        R"("a/b")",
        R"("\u001f")",
        R"("[]{},:")",
    };
    for (const std::string& text : texts)
        EXPECT_TRUE(JsonValue::Parse(text).IsDefined()) << text;
}

TEST(JsonSuite, RefusesEveryInvalidTextThatNoLeniencyAllows) {
    // Texts that strict JSON forbids but this parser reads, such as [1,2,] or {a:5}, don't belong
    // here, since the loop below expects all entries but three to be undefined.
    const std::string texts[] = {
        // structure
        "",
        " ",
        "[",
        "]",
        "{",
        "}",
        "[}",
        "{]",
        "[[]",
        "{\"a\":[}",
        ",",
        ":",
        "[1]]" + std::string(),
        // arrays
        "[,]",
        "[,1]",
        "[1,,2]",
        "[1 2]",
        "[1,",
        "[\"a\"",
        "[1:2]",
        "[1}",
        // objects
        "{\"a\"}",
        "{\"a\":}",
        "{\"a\" 1}",
        "{\"a\":1 \"b\":2}",
        "{,}",
        "{\"a\":1,,}",
        "{\"a\"::1}",
        "{\"a\":1",
        "{null:1}" + std::string(1, '\x01'),
        // numbers
        "1.",
        "1.e1",
        "1e",
        "1e+",
        "1e-",
        "-",
        "+",
        "--1",
        "+-1",
        "[0x1F]",
        "Infinity",
        "NaN",
        "-Infinity",
        "[1_000]",
        "\xEF\xBC\x91",
        // literals
        "tru",
        "fals",
        "nul",
        "TRUE",
        "nULL",
        "truex" + std::string(),
        "undefined",
        // strings
        "\"",
        "\"a",
        "'a'",
        "\"\t\"",
        "\"\n\"",
        "\"\x01\"",
        R"("\x")",
        R"("\')",
        R"("\u12")",
        R"("\u12G4")",
        R"("\U0041")",
        "\"\\",
        // a blank that is no control byte
        "\xA0[]",
    };
    for (const std::string& text : texts) {
        // The first ends at its first closing bracket, the second after true, and the third is an
        // object whose unquoted name is null. They are matched by content, so a change to one of
        // them in the table must be repeated here.
        const JsonValue value = JsonValue::Parse(text);
        // Only what follows a whole value is left unread.
        if (text == "[1]]" || text == "truex" || text == "{null:1}\x01")
            EXPECT_TRUE(value.IsDefined()) << text;
        else
            EXPECT_FALSE(value.IsDefined()) << text;
    }
}

// All draws come from the one engine, so with a given standard library the seed fixes the whole
// series of trees.
class RandomValues {
public:
    explicit RandomValues(unsigned seed) : m_random(seed) {}

    JsonValue Make(int depth = 0) {
        // Cases 6 and 7 are the containers. At depth 5 the draw runs from 0 to 5, which leaves
        // only scalars and so ends the recursion.
        switch (Below(depth < kDeepest ? 8 : 6)) {
            case 0: return JsonValue();
            case 1: return Below(2) == 0;
            // The engine yields 64 bits, so the cast reaches negative numbers and both ends of the
            // int64 range.
            case 2: return std::int64_t(m_random());
            case 3: return Double();
            case 4:
            case 5: return Text();
            case 6: {
                JsonValue::Array elements(Below(kWidest));
                for (JsonValue& element : elements)
                    element = Make(depth + 1);
                return JsonValue::MakeArray(std::move(elements));
            }
            default: {
                JsonValue::Object members;
                // The count is drawn once, from 0 to 4. Equal names, such as two empty ones, share
                // a member, so the object may end up smaller.
                for (int count = Below(kWidest); count > 0; --count)
                    members[Text().AsString()] = Make(depth + 1);
                return JsonValue::MakeObject(std::move(members));
            }
        }
    }

private:
    static constexpr int kDeepest = 5;
    static constexpr int kWidest = 5;
    static constexpr int kLongest = 12;

    // The distribution includes both its ends, hence count - 1; count must be at least 1.
    int Below(int count) { return std::uniform_int_distribution(0, count - 1)(m_random); }

    JsonValue Double() {
        // Every finite double, by its bits, and some plain ones.
        if (Below(2) == 0)
            return std::uniform_real_distribution(-1e6, 1e6)(m_random);
        double value = 0;
        // Random bits reach subnormals and extreme exponents that the even spread above would
        // hardly hit. Patterns with all exponent bits set are infinity or NaN, which don't read
        // back equal, so they are drawn again.
        do {
            const std::uint64_t bits = m_random();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        return value;
    }

    JsonValue Text() {
        // Up to 11 bytes of any value, so quotes, backslashes, zero bytes and sequences that
        // aren't UTF-8 all have to survive writing and reading.
        std::string text(static_cast<std::size_t>(Below(kLongest)), '\0');
        for (char& byte : text)
            byte = static_cast<char>(Below(256));
        return text;
    }

    std::mt19937_64 m_random;
};

TEST(JsonSuite, EveryWrittenValueReadsBackEqualInEachLayout) {
    constexpr int kValues = 10000;
    RandomValues values(1);
    for (int i = 0; i < kValues; ++i) {
        const JsonValue value = values.Make();
        // The first element is spelled as a pair so that the braced ones after it take its type.
        for (const auto& [singleLine, compact] : {std::pair(false, false), {true, false}, {true, true}}) {
            const std::string text = value.ToString(singleLine, compact);
            ASSERT_EQ(JsonValue::Parse(text), value) << text;
        }
    }
}

TEST(JsonSuite, WritesWhatJsonCannotHoldAsTheNearestThatItCan) {
    JsonValue::Object members;
    members["gone"] = JsonValue::GetUndefined();
    members["nan"] = std::numeric_limits<double>::quiet_NaN();
    members["inf"] = std::numeric_limits<double>::infinity();
    // The undefined member is dropped, whereas an array writes null in its place. Infinity becomes
    // the largest finite double.
    EXPECT_EQ(JsonValue::MakeObject(members).ToString(true, true), R"({"inf":1.7976931348623157e+308,"nan":null})");

    JsonValue deep = JsonValue::MakeArray({});
    for (int i = 0; i < 200; ++i)
        deep = JsonValue::MakeArray({deep});
    const JsonValue read = JsonValue::Parse(deep.ToString(true, true));
    ASSERT_TRUE(read.IsDefined());
    const JsonValue* inner = &read;
    int depth = 0;
    // The value built above has 200 arrays around an empty one. Uncut, this walk would count 200
    // and stop at the empty array; instead it has to pass 128 arrays and stop at a null.
    while (inner->GetType() == JsonType::Array && !inner->AsArray().empty()) {
        inner = &inner->AsArray().front();
        ++depth;
    }
    EXPECT_EQ(depth, 128);
    EXPECT_EQ(inner->GetType(), JsonType::Null);
}

}  // namespace
