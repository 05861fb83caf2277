/*
 * Times the queueing of texts that are already laid out, and a fresh start of both font engines.
 * Each benchmark sets up a sandbox with built data before it touches a font.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/text/font_ex.h"
#include "tests/support/sandbox.h"

namespace {

/// Titles, outlined numbers and shadowed Japanese names, as a full list of music has them.
std::vector<std::string> MakeTexts(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        // The first two kinds contain the number and so differ, while the third is the same text
        // each time: 320 texts hold 215 different ones. i * 31337 reaches 9,996,503 there, within
        // the eight digits.
        texts.push_back(i % 3 == 0 ? FormatString("[f:12][c:FFFFFFFF][sz:22]Lantern Tide %d", i)
                        : i % 3 == 1
                            ? FormatString("[f:11][sz:26][c:ffff00][ol:3][olc:000000]%08d", i * 31337)
                            : FormatString("[dsc:33666666:88666666][ds:2][sz:16]%s", "灯籠の潮と紙の彗星"_sjis));
    }
    return texts;
}

void Queue320CachedTexts(benchmark::State& state) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    const std::vector<std::string> texts = MakeTexts(320);
    FontSet& font = FontEx::GetDefaultFont();
    // Laying out each text beforehand lets the loop find them cached, and keeps these allocations
    // ahead of the counter.
    for (const std::string& text : texts)
        font.LayoutText(text);

    const bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        for (const std::string& text : texts)
            font.DrawText(100, 100, 30, text, {.hAlign = QZ2D::Anchor::Center});
        font.EndFrame();
    }
}
BENCHMARK(Queue320CachedTexts)->Unit(benchmark::kMicrosecond);

void StartBothEngines(benchmark::State& state) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    for (auto _ : state) {
        // Tearing down first makes each iteration start from nothing; the teardown is timed with
        // it.
        FontManager::Terminate();
        FontEx::ReleaseStaticFontSets();
        FontManager::Initialize();
        FontEx::GetDefaultFont();
    }
}
BENCHMARK(StartBothEngines)->Unit(benchmark::kMillisecond);

}  // namespace
