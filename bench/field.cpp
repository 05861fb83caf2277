/*
 * Times a frame of a crowded playing field, either up to the unseen render or with its pixels
 * drawn as well. The field posts the same draw events anew for each frame, so the load stays
 * constant from one iteration to the next. Beside the time it reports the main thread's
 * allocations per frame and the draw calls of a frame.
 */
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "tests/support/field_stage.h"
#include "tests/support/manual_draw_timer.h"

namespace {

using namespace Game;

/// 64 chips, six long notes, 32 pieces of laser and four bar lines, with two notes and both lasers being held.
class DenseField final : public test::FieldStage {
public:
    DenseField() {
        SetUp();
        Build(std::make_shared<test::ManualDrawTimer>());
    }
    ~DenseField() override { TearDown(); }

    void Frame(bool rasterise) {
        Advance();
        // Cleared per frame, so that the count read after the loop is that of the last frame and
        // not a sum.
        qz2d::GetRenderStats().Clear();
        Post();
        Step();
        if (!rasterise)
            return RenderUnseen();
        vem_render(vem::RenderScope::Group, QZ2D::kMainScreenGroup);
        // The read of a single pixel waits for the frame's drawing without the cost of copying the
        // whole target.
        m_device->StretchRect(m_target, std::nullopt, m_probe, std::nullopt, gfx::Filter::Point);
        m_device->ReadBack(m_probe);
    }

private:
    void TestBody() override {}

    void Post() {
        const auto share = [](int i, int count) { return static_cast<float>(i) / static_cast<float>(count); };
        for (int i = 0; i < 64; ++i)
            drawEvents->PushEvent({i, Event::DrawChip{1 + i % 6, share(i, 64)}});
        for (int i = 0; i < 6; ++i)
            drawEvents->PushEvent({i, Event::DrawLongNote{1 + i, share(i, 8), share(i + 2, 8), i < 2, i < 2}});
        // Pairs of i give both lasers the same 16 rows, and x flips from row to row, so the pieces
        // join in a zigzag: i = 2 runs from x 1 at 1/16 to x 0 at 2/16.
        for (int i = 0; i < 32; ++i) {
            const float x = share(i / 2 % 2, 1);
            drawEvents->PushEvent({i, Event::DrawLaserSegment{1 + i % 2, x, share(i / 2, 16), 1 - x,
                                                              share(i / 2 + 1, 16), i % 8 == 7, 1 - x, true, true}});
        }
        for (int i = 0; i < 4; ++i)
            drawEvents->PushEvent({i, Event::DrawMeasureLine{share(i, 4)}});
        // The numbers match the lanes of the two long notes posted as held above, i = 0 and 1.
        for (const int number : {1, 2}) {
            drawEvents->PushEvent({0, Event::LongNoteHeld{number}});
            drawEvents->PushEvent({0, Event::DrawKnobCursor{number, 0.25f, 1, true}});
        }
    }

    gfx::TexturePtr m_probe = gfx::Texture::CreateRenderTarget(1, 1);
};

void DenseFrame(benchmark::State& state, bool rasterise) {
    DenseField field;
    for (int i = 0; i < 10; ++i)
        field.Frame(rasterise);
    {
        // Created after the ten warm-up frames, whose allocations are thus left out; it reports
        // when the block ends.
        const bench::AllocationCounter allocations(state);
        for (auto _ : state)
            field.Frame(rasterise);
    }
    state.counters["draws"] = qz2d::GetRenderStats().Current().drawCalls;
}
BENCHMARK_CAPTURE(DenseFrame, Unseen, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DenseFrame, Rasterised, true)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
