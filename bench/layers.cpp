/*
 * Times two operations on a large set of animated layers: advancing all of them by a frame, and
 * finding one nested clip by its path. Stage generates a package, loads it through the engine and
 * keeps the layers alive while a benchmark runs.
 */
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "host/vem/vem.h"
#include "qz2d/engine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/movie_clip_pool.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/render/player_callbacks.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_package.h"

using namespace vem::format;

namespace {

/// 200 layers of 50 clips, every one with a running timeline and a moving pose.
class Stage {
public:
    Stage() {
        test::TestPackage package;
        Placement leaf = package.AddSymbol({.frameCount = 90, .actions = {{80, ActionKind::Loop, 10}}});
        leaf.curves = {{Channel::Alpha, {{0, 0}, {60, 1, Ease::Out}}}};
        Symbol row{.frameCount = 120};
        // Six digits in each of seven rows make 42 clips, which with the seven rows and the screen
        // itself come to 50.
        for (int i = 0; i < 6; ++i)
            row.placements.push_back(test::Named("digit_" + std::to_string(i) + "_usr", leaf));
        Placement rowClip = package.AddSymbol(row);
        rowClip.curves = leaf.curves;
        Symbol screen{.name = "screen", .frameCount = 120};
        for (int i = 0; i < 7; ++i)
            screen.placements.push_back(test::Named("row_" + std::to_string(i) + "_usr", rowClip));
        package.AddSymbol(screen);

        // The archive must be in the sandbox under this name before LoadFileData asks for it.
        m_sandbox.Put("/data/graphics/bench.ifs", package.Archive());
        vem_utils_init({}, &VEMUTILS::CTexture::Table());
        QZ2D::MovieClipPool::AdoptThread();
        m_package = QZ2D::LoadFileData(QZ2D::kGraphicsRoot, "bench.ifs", 0, false);
        for (int i = 0; i < 200; ++i)
            layer = QZ2D::CreateLayer(m_package, "screen", i);
    }

    ~Stage() {
        // The layers were created from the package, so they go first; the sandbox that holds its
        // file is destroyed only after this body.
        QZ2D::ReleaseAllLayers();
        m_package->Release(true);
    }

    QZ2D::CLayerBase* layer = nullptr;

private:
    test::Sandbox m_sandbox;
    QZ2D::CFileData* m_package = nullptr;
};

void Advance200LayersOf50Clips(benchmark::State& state) {
    const Stage stage;
    const bench::AllocationCounter allocations(state);
    // The call names no stage: it advances what the player holds, here 10000 clips, so the stage
    // only has to stay alive.
    for (auto _ : state)
        vem_player_advance(1.0f / 60);
}
BENCHMARK(Advance200LayersOf50Clips)->Unit(benchmark::kMicrosecond);

void FindAClipByPath(benchmark::State& state) {
    const Stage stage;
    QZ2D::MovieClipPool& pool = QZ2D::MovieClipPool::Current();
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        // Takes the last digit of the last row. The pool is emptied when full, and that cost is
        // spread over the lookups; the equality test needs a check after every lookup so that the
        // count can't run past the capacity.
        benchmark::DoNotOptimize(stage.layer->GetMovieClip("row_6_usr/digit_5_usr"));
        if (pool.UseCount() == pool.kCapacity)
            pool.Reset();
    }
}
BENCHMARK(FindAClipByPath);

}  // namespace
