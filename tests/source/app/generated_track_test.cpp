#include <gtest/gtest.h>

#include <algorithm>

#include "app/flows/main_flow_map.h"
#include "game/world/world_desc.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/game_music_data.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/cabinet/cabinet.h"
#include "host/vem/vem.h"
#include "host/zel/fs.h"
#include "host/zel/thread.h"
#include "platform/worker_pool.h"
#include "qz2d/layers/sprite.h"
#include "scene/developer/generator/automa_ruzurazo_test.h"
#include "sound/banks/sound_file.h"
#include "sound/wave/wave_decoding.h"
#include "tests/support/game_run.h"
#include "tests/support/sandbox.h"

namespace {

using ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem;

/// Sources of the built data that the generator finds a route through.
const std::vector<GenerateParam::Music> kSources = {{87, 2}, {272, 2}, {305, 2}, {431, 2}};
constexpr std::uint32_t kSourceDatabaseVersion = 20;
constexpr int kAttempts = 3;
/// The picture of the track generator's page's background.
constexpr char kPageBackground[] = "screen_check";
/// Far longer than the page takes from its button to its build.
constexpr int kBuildWaitFrames = 30;
constexpr const char* kTrackFiles[] = {ZudorizidiRuzurazo::kGeneratedWavePath,
                                       ZudorizidiRuzurazo::kGeneratedEffectWavePath,
                                       ZudorizidiRuzurazo::kGeneratedChartPath};

bool GenerateTrack(const std::vector<GenerateParam::Music>& musics = kSources) {
    CZudorizidiRuzurazoSystem* system = CZudorizidiRuzurazoSystem::GetInstance();
    GenerateParam param;
    param.musics = musics;
    param.dbVer = kSourceDatabaseVersion;
    system->SetGenerateParam(param);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (system->Generate(ZudorizidiRuzurazo::kTrackTargetSeconds))
            return true;
    }
    return false;
}

}  // namespace

// A play takes its mix from the generator, and the generator forgets the track once its result is over, before the
// next stage is chosen.
TEST(GeneratedTrack, ThePlayKeepsItsMixAndTheGeneratorForgetsItAfterTheResult) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::OnlineUpdate));
        ASSERT_TRUE(GenerateTrack());
        CZudorizidiRuzurazoSystem* system = CZudorizidiRuzurazoSystem::GetInstance();
        const auto* music = system->GetGeneratedMusic();
        ASSERT_NE(music, nullptr);

        GameMusicData stage(ZudorizidiRuzurazo::kGeneratedWavePath, ZudorizidiRuzurazo::kGeneratedChartPath,
                            gamedata::kGeneratedMusicId, 0, gamedata::kChartAdvanced);
        stage.generatedTrack = true;
        const Game::GameWorldDesc desc = Game::MakeMainWorldDesc(&stage);
        EXPECT_EQ(desc.seed, static_cast<std::int64_t>(music->GetSeed()));
        EXPECT_EQ(desc.sourceCharts.size(), music->GetUsedSources().size());
        EXPECT_FALSE(desc.sourceCharts.empty());
        // Before its files are built the track has the level of its hardest source chart as players read it.
        int hardest = 0;
        for (const GenerateParam::Music& source : kSources) {
            const MusicInfoEntry* entry = gamedata::GameData<CMusicInfoGameData>().FindMusic(source.musicId);
            ASSERT_NE(entry, nullptr) << source.musicId;
            hardest = std::max(hardest, gamedata::GetShownChartLevel(*entry, source.grade));
        }
        EXPECT_GT(hardest, 1);
        EXPECT_EQ(music->GetLevel(), static_cast<std::uint32_t>(hardest));

        app::GetNextMainScene(framework::SceneId::Result, 0);
        EXPECT_EQ(system->GetGeneratedMusic(), nullptr);
    });
}

// The result's last frame resets the generator: the track is gone for the game at once, while the background worker
// lets go of its waves and unmounts its files, which would take the frame's whole time on the main thread.
TEST(GeneratedTrack, AResetLeavesTheTracksFilesToTheBackgroundWorker) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::OnlineUpdate));
        ASSERT_TRUE(GenerateTrack());
        CZudorizidiRuzurazoSystem* system = CZudorizidiRuzurazoSystem::GetInstance();
        system->BuildGameFiles(false);
        ASSERT_TRUE(zel_fs_stat(ZudorizidiRuzurazo::kGeneratedWavePath));

        zel::Event held;
        GetBackgroundWorkerPool().Post([&held] { held.Wait(); });
        app::GetNextMainScene(framework::SceneId::Result, 0);
        EXPECT_EQ(system->GetGeneratedMusic(), nullptr);
        EXPECT_TRUE(zel_fs_stat(ZudorizidiRuzurazo::kGeneratedWavePath));
        held.Set();
        GetBackgroundWorkerPool().WaitUntilIdle();
        for (const char* path : kTrackFiles)
            EXPECT_FALSE(zel_fs_stat(path)) << path;
    });
}

// The mounted files are the rendered waves themselves, and the play reads each where the generator holds it: what
// plays is what was rendered, sample for sample, as the file's decoding gives it, and no copy of a wave is made.
TEST(GeneratedTrack, ThePlayReadsTheRenderedWavesWhereTheGeneratorHoldsThem) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::OnlineUpdate));
        ASSERT_TRUE(GenerateTrack());
        CZudorizidiRuzurazoSystem* system = CZudorizidiRuzurazoSystem::GetInstance();
        system->BuildGameFiles(false);
        const auto preview = system->GetGeneratedMusic()->CreatePreviewSound();
        ASSERT_NE(preview, nullptr);
        const auto file = zel::ShareMemoryFile(ZudorizidiRuzurazo::kGeneratedWavePath);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Get().data(), preview->GetWave()->GetImage().data());

        for (const char* path :
             {ZudorizidiRuzurazo::kGeneratedWavePath, ZudorizidiRuzurazo::kGeneratedEffectWavePath}) {
            const std::span<const std::byte> held = zel::ShareMemoryFile(path)->Get();
            const auto voices = Sound::LoadSoundFile(path).voices;
            ASSERT_EQ(voices.size(), 1u) << path;
            const auto& played = *voices[0]->GetWave();
            EXPECT_GE(played.GetData().data(), held.data()) << path;
            EXPECT_LE(played.GetData().data() + played.GetDataSize(), held.data() + held.size()) << path;
            const auto decoded = QZSoundLib2017::DecodeRiffWithAcm(held);
            ASSERT_NE(decoded, nullptr) << path;
            EXPECT_EQ(played.GetFormat(), decoded->GetFormat()) << path;
            EXPECT_TRUE(std::ranges::equal(played.GetSamples(), decoded->GetSamples())) << path;
        }
        system->Reset();
        GetBackgroundWorkerPool().WaitUntilIdle();
    });
}

// A mix that names a song twice generates from one source of it, the later's; the kept param carries the parameters
// that the generator made the track with. A second build renders nothing, and a forced one renders the waves and the
// chart again and mounts each file anew.
TEST(GeneratedTrack, ASongNamedTwiceIsOneSourceAndOnlyAForcedBuildRendersAgain) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::OnlineUpdate));
        std::vector<GenerateParam::Music> musics = kSources;
        musics.insert(musics.begin(), {kSources[0].musicId, 0});
        ASSERT_TRUE(GenerateTrack(musics));
        CZudorizidiRuzurazoSystem* system = CZudorizidiRuzurazoSystem::GetInstance();
        const auto* music = system->GetGeneratedMusic();
        ASSERT_NE(music, nullptr);
        std::vector<GenerateParam::Music> used = music->GetUsedSources();
        const auto byId = [](const auto& a, const auto& b) { return a.musicId < b.musicId; };
        std::ranges::sort(used, byId);
        std::vector<GenerateParam::Music> expected = kSources;
        std::ranges::sort(expected, byId);
        ASSERT_EQ(used.size(), expected.size());
        for (size_t i = 0; i < used.size(); ++i) {
            EXPECT_EQ(used[i].musicId, expected[i].musicId) << i;
            EXPECT_EQ(used[i].grade, expected[i].grade) << i;
        }
        EXPECT_EQ(music->GetGenerateParam().musics.size(), musics.size());
        EXPECT_FALSE(music->GetGenerateParam().gene.params.empty());

        const test::LogCapture log;
        const auto built = [&log](int times) {
            EXPECT_EQ(log.Count("Generating WAVE..."), 2 * times);
            EXPECT_EQ(log.Count("Generating Nyl..."), times);
        };
        system->BuildGameFiles(false);
        built(1);
        std::vector<zel::SharedBytes> first;
        for (const char* path : kTrackFiles) {
            const auto file = zel::ShareMemoryFile(path);
            ASSERT_TRUE(file) << path;
            first.push_back(*file);
        }
        system->BuildGameFiles(false);
        built(1);
        system->BuildGameFiles(true);
        built(2);
        size_t at = 0;
        for (const char* path : kTrackFiles) {
            const auto again = zel::ShareMemoryFile(path);
            ASSERT_TRUE(again) << path;
            EXPECT_NE(again->Get().data(), first[at].Get().data()) << path;
            EXPECT_TRUE(std::ranges::equal(again->Get(), first[at++].Get())) << path;
        }
        system->Reset();
        GetBackgroundWorkerPool().WaitUntilIdle();
    });
}

namespace {

/// Whether a layer of the size of the track generator's page's background picture is shown.
bool IsPageBackgroundShown() {
    QZ2D::Size picture;
    if (!QZ2D::GetImageSize(kPageBackground, nullptr, picture))
        return false;
    std::array<vem::LayerHandle, 512> layers;
    for (const vem::LayerHandle layer : std::span(layers).first(vem_layer_list(layers, vem::kLayerVisible))) {
        vem::LayerState state;
        vem_layer_get_state(layer, &state);
        if (state.width == picture.width && state.height == picture.height)
            return true;
    }
    return false;
}

/// Takes the game that a page starts, and whether the track's files were there for it to read.
class StartedGames final : public DustmereTest::IPageHost {
public:
    bool CallScene(framework::SceneId id, framework::SceneValue, bool) override {
        scenes.push_back(id);
        filesBuilt.push_back(zel_fs_stat(ZudorizidiRuzurazo::kGeneratedWavePath) &&
                             zel_fs_stat(ZudorizidiRuzurazo::kGeneratedEffectWavePath) &&
                             zel_fs_stat(ZudorizidiRuzurazo::kGeneratedChartPath));
        return true;
    }

    std::vector<framework::SceneId> scenes;
    std::vector<bool> filesBuilt;
};

}  // namespace

// The track generator's page builds the track's files on the background worker and starts its game only once they
// are built, however long the worker takes: the game reads them as it loads. The game hides the page's background
// while it runs.
TEST(GeneratedTrack, TheGeneratorsPageStartsItsGameOnlyOnceTheTracksFilesAreBuilt) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::OnlineUpdate));
        ASSERT_TRUE(GenerateTrack());
        ASSERT_FALSE(zel_fs_stat(ZudorizidiRuzurazo::kGeneratedWavePath));
        StartedGames host;
        DustmereTest::AutomaRuzurazoTest page;
        page.SetHost(host);
        page.Init();
        ASSERT_TRUE(IsPageBackgroundShown());
        const auto frames = [&](int count) {
            for (int frame = 0; frame < count; ++frame) {
                app.RunFrame();
                page.Update();
            }
        };
        frames(2);
        zel::Event held;
        GetBackgroundWorkerPool().Post([&held] { held.Wait(); });
        cabinet::SetButton(cabinet::Button::Start, true);
        frames(1);
        cabinet::SetButton(cabinet::Button::Start, false);
        frames(kBuildWaitFrames);
        EXPECT_TRUE(host.scenes.empty()) << "the game started before the worker built the track's files";
        held.Set();
        const int waited = test::RunUntil(app, [&] {
            page.Update();
            return !host.scenes.empty();
        });
        ASSERT_GE(waited, 0);
        EXPECT_EQ(host.scenes, std::vector{framework::SceneId::Game});
        EXPECT_EQ(host.filesBuilt, std::vector{true});
        // The page's background gives way to the game, and comes back once the game has returned.
        EXPECT_FALSE(IsPageBackgroundShown());
        frames(2);
        EXPECT_TRUE(IsPageBackgroundShown());
        page.Term();
        GetBackgroundWorkerPool().WaitUntilIdle();
    });
}
