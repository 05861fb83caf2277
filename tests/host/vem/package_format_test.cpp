/*
 * Builds one small package in memory and runs it through Write, Read and the checks that Read
 * makes: whole, cut short, with single bytes flipped, and with one rule broken at a time. Each
 * test starts from a fresh Sample, so the values there and the damage done to them in the cases
 * have to be changed together.
 */
#include "host/vem/package_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace vem::format;

namespace {

Package Sample() {
    Placement dot{.name = "dot", .content = Content::Image, .fit = Fit::Center, .lastFrame = 8, .filter = 0};
    dot.curves = {{Channel::Alpha, {{0, 0.0f}, {9, 1.0f, Ease::Out}}}};
    // The mask comes before dot in its symbol and masks that one placement; a count of 2 would
    // reach past the list's end.
    const Placement mask{.content = Content::Fill, .masks = 1, .maskInverted = true, .outline = {0, 0, 4, 0, 0, 4}};
    Filter filter{.brightnessContrast = {{10, -5}}, .hsvShift = {{20, -10, 5}}, .colorize = true};
    // Only this tone curve is set, so the round trip covers curves that are present and ones that
    // are absent.
    filter.toneCurves[2].emplace().fill(7);
    return {.pages = {{8, 8}},
            .images = {{"dot", 0, 2, 2, 4, 4}},
            .filters = {filter},
            .symbols = {{"inner", 4, 4, 10, {{"in", 0}, {"end", 9}}, {{9, ActionKind::Loop, 2}}, {mask, dot}},
                        {"outer", 8, 8, 1, {}, {}, {{.content = Content::Symbol, .blend = Blend::Add}}}}};
}

TEST(PackageFormat, ReadsBackWhatWasWritten) {
    std::string error;
    EXPECT_EQ(Read(Write(Sample()), error), Sample()) << error;
}

TEST(PackageFormat, RefusesEveryTruncationAndSurvivesEveryDamagedByte) {
    const auto bytes = Write(Sample());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string error;
        EXPECT_FALSE(Read(std::span(bytes).first(i), error)) << i;
        EXPECT_NE(error, "") << i;

        // A flipped byte may still leave a package that reads, so the test asks only that the
        // result and the error agree. The error still holds the truncation's text here, so Read
        // has to clear it when it succeeds.
        auto damaged = bytes;
        damaged[i] ^= 0xFF;
        const bool accepted = Read(damaged, error).has_value();
        EXPECT_EQ(accepted, error.empty()) << i;
    }
}

TEST(PackageFormat, SaysWhatIsWrong) {
    // Each new symbol places the one before it, starting from "outer". With 2 copies the clips
    // double per level: 20 levels give 2^20, or 1048576, of "outer".
    const auto nest = [](Package& p, int levels, int copies) {
        for (int i = 0; i < levels; ++i) {
            const Placement inner{.content = Content::Symbol, .index = static_cast<int>(p.symbols.size()) - 1};
            p.symbols.push_back({.placements = std::vector(copies, inner)});
        }
    };
    const std::pair<const char*, std::function<void(Package&)>> cases[] = {
        {"contains itself",
         [](Package& p) { p.symbols[0].placements.push_back({.content = Content::Symbol, .index = 1}); }},
        {"nested too deeply", [&](Package& p) { nest(p, kMaxNesting, 1); }},
        {"too many clips", [&](Package& p) { nest(p, 20, 2); }},
        {"inside its page", [](Package& p) { p.images[0].width = 7; }},
        {"its image does not exist", [](Package& p) { p.symbols[0].placements[1].index = 1; }},
        {"label \"end\"", [](Package& p) { p.symbols[0].labels[1].frame = 10; }},
        {"outside the timeline", [](Package& p) { p.symbols[0].actions[0].target = 10; }},
        {"masks more", [](Package& p) { p.symbols[0].placements[0].masks = 2; }},
        {"do not rise", [](Package& p) { p.symbols[0].placements[1].curves[0].keys[1].frame = 0; }},
        {"given twice", [](Package& p) { p.symbols[1].name = "inner"; }},
    };
    for (const auto& [expected, damage] : cases) {
        Package package = Sample();
        damage(package);
        std::string error;
        EXPECT_FALSE(Read(Write(package), error));
        EXPECT_THAT(error, testing::HasSubstr(expected));
    }
}

}  // namespace
