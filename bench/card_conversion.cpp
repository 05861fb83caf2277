#include <benchmark/benchmark.h>

#include "host/gfx/image.h"
#include "qzio/printer/output_conversion.h"

namespace {

/// A printed card's page turned into the printer's image, as the frame that converts it does: in the storage that
/// the card before left, in the plain mode, which writes no pattern file.
void ConvertACardPage(benchmark::State& state) {
    gfx::Image page(qzio::kCardPageWidth, qzio::kCardPageHeight);
    for (std::size_t index = 0; index < page.pixels.size(); ++index)
        page.pixels[index] = gfx::kBlack | static_cast<gfx::Color>(index * 2654435761U >> 8);
    qzio::OutputConversion output;
    output.image.reserve(qzio::OutputConversion::kImageBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qzio::ConvertCardPage(page, output));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ConvertACardPage)->Unit(benchmark::kMillisecond);

}  // namespace
