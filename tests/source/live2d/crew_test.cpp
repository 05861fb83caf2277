/*
 * Exercises animated crew characters from the request for a crew down to the pixels and textures
 * that result. The component tests ask for a crew, step frames while a background worker reads its
 * files, and then look at the rendered picture, the log or the texture count. Other tests create
 * one model directly and watch its parameters frame by frame, or drive the mask renderer, the
 * model table and the physics filter alone. The fixture owns the start and release of the shared
 * managers, so a test must drop its own models before it ends.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

#include "framework/scene_id.h"
#include "gamedata/registry.h"
#include "host/gfx/texture.h"
#include "host/zel/env.h"
#include "host/zel/time.h"
#include "live2d/character_models.h"
#include "live2d/crew/async_crew_component.h"
#include "live2d/crew/crew_component.h"
#include "live2d/crew/crew_component_base.h"
#include "live2d/crew/model_table.h"
#include "live2d/crew/scripted_model.h"
#include "live2d/model/model_manager.h"
#include "live2d/model/model_runtime.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/region.h"
#include "platform/worker_pool.h"
#include "qz2d/packages/package_loading.h"
#include "tests/support/layer_stage.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr char kBird[] = "/data/graphics/live2d/vellum/vellum.model3.json";

// Starts the game data registry before the model manager and destroys it after. The texture count
// is checked between the two releases, once the manager and the worker pool are gone, so a texture
// that a test leaks fails that test.
class Navigators : public test::LayerStage {
protected:
    Navigators() : LayerStage(test::Sandbox::Data::Built) {}
    void SetUp() override {
        LayerStage::SetUp();
        Resize(540, 960);
        CreateGameDataRegistry();
        CLive2DManager::GetInstance().Start(*m_device);
    }
    void TearDown() override {
        CLive2DManager::GetInstance().Release();
        platform::ReleaseBackgroundWorkerPool();
        EXPECT_EQ(TextureCount(), 0u);
        gamedata::DestroyGameDataRegistry();
        LayerStage::TearDown();
    }
    static std::size_t TextureCount() { return LAppRuntime::GetInstance().GetTextureManager().GetTextureCount(); }
    // Runs whole frames with the loading made predictable: waiting for the worker pool at the end
    // of each frame means that whatever a frame posted is finished before the next one begins.
    // Tests can therefore count the frames a load takes instead of sleeping.
    static void Step(CCrewComponentBase& crew, int frames) {
        for (int i = 0; i < frames; ++i) {
            crew.Update();
            CLive2DManager::GetInstance().Update(kFrame);
            GetBackgroundWorkerPool().WaitUntilIdle();
        }
    }
};

TEST_F(Navigators, LoadsTheLastCrewAskedForAndReplaysItsCalls) {
    const auto crew = CreateLive2DAsyncCrewComponent();
    crew->SetCrew(39, 16);
    // Replaces 39 before any frame has run. The position and the result motion are also asked for
    // before a model exists, so they have to be kept and applied once the crew is loaded.
    crew->SetCrew(14, 16);
    crew->Create(44, 540, 1240);
    crew->PlayResultForGrade(5);
    Step(*crew, 2);
    EXPECT_EQ(crew->GetMotionText(), "R_Good_0");
    EXPECT_FALSE(m_log.Contains("umber"));
    Step(*crew, 100);
    EXPECT_EQ(crew->GetMotionText(), "R_Good_Loop_0");
    crew->PlayIdle();
    Step(*crew, 30);
    const gfx::Image picture = Render();
    EXPECT_NE(picture.At(270, 480), gfx::kBlack);
    EXPECT_EQ(picture.At(270, 100), gfx::kBlack);

    // Changing crew empties the screen, but the old texture is let go late: it is still counted
    // after the first render that follows the change, and gone after the second.
    crew->SetCrew(39, 16);
    Step(*crew, 2);
    EXPECT_EQ(Render().At(270, 480), gfx::kBlack);
    EXPECT_EQ(TextureCount(), 2u);
    Render();
    EXPECT_EQ(TextureCount(), 1u);
}

TEST_F(Navigators, KeepsPrioritiesAndMovesTheBeakWithTheVoice) {
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    EXPECT_GE(model->StartMotion("Idle", 0, live2d::kIdlePriority), 0);
    // The same priority does not interrupt itself, so the second idle start is refused with -1,
    // while the forced one gets through.
    EXPECT_EQ(model->StartMotion("Idle", 0, live2d::kIdlePriority), -1);
    EXPECT_GE(model->StartMotion("R_Bad", 0, live2d::kForcePriority), 0);
    // 21 frames are 0.35 s, at which point the mouth should be open by about 0.8 * 0.707 = 0.566.
    // After 30 more frames, 0.85 s in all, it must be fully closed.
    for (int i = 0; i < 21; ++i)
        model->Update(kFrame);
    EXPECT_NEAR(model->GetModel()->GetParameter("ParamMouthOpenY"), 0.8 * 0.707, 0.02);
    for (int i = 0; i < 30; ++i)
        model->Update(kFrame);
    EXPECT_EQ(model->GetModel()->GetParameter("ParamMouthOpenY"), 0);
}

TEST_F(Navigators, ReadsItsVoicesAsItLoadsAndNoneAsAMotionStarts) {
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    // Spoils the sound file after the model has been created. If starting a motion read the file
    // again, the mouth would stay shut and the log would say so; both starts must still give the
    // same opening.
    m_sandbox.Put("/data/graphics/live2d/vellum/motions/9.wav", "RIFF");
    for (int start = 0; start < 2; ++start) {
        EXPECT_GE(model->StartMotion("R_Bad", 0, live2d::kForcePriority), 0);
        for (int i = 0; i < 21; ++i)
            model->Update(kFrame);
        EXPECT_NEAR(model->GetModel()->GetParameter("ParamMouthOpenY"), 0.8 * 0.707, 0.02) << start;
    }
    EXPECT_FALSE(m_log.Contains("the mouth does not follow it"));
}

TEST_F(Navigators, AMotionThatCannotBeReadLeavesNoReservation) {
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    // A missing group and an index out of range both fail. Had either start kept its reservation
    // at priority 2, the idle motion below would be refused as well.
    EXPECT_EQ(model->StartMotion("Absent", 0, 2), -1);
    EXPECT_EQ(model->StartMotion("Idle", 99, 2), -1);
    EXPECT_GE(model->StartMotion("Idle", 0, live2d::kIdlePriority), 0);

    // With a horizontal scale of zero, placing the model must still leave a real number in the
    // parameter, as a NaN would spread to whatever is computed from it.
    model->controls.scaleX = 0;
    model->SetParamAllX(300, 1);
    model->Update(kFrame);
    EXPECT_FALSE(std::isnan(model->GetModel()->GetParameter("ParamAll_X")));
}

TEST_F(Navigators, AMotionOrSoundThatCannotBeUsedIsLoggedOnceAndNotReadAgain) {
    constexpr char kMotion[] = "cannot use /data/graphics/live2d/vellum/motions/1.json";
    constexpr char kSound[] = "cannot use /data/graphics/live2d/vellum/motions/9.wav; the mouth does not follow it";
    // Both damaged files must be in place before the model is created, because motions and sounds
    // are read while it loads.
    m_sandbox.Put("/data/graphics/live2d/vellum/motions/1.json", R"({"Curves":[{"Id":"EyeBl)");
    m_sandbox.Put("/data/graphics/live2d/vellum/motions/9.wav", "RIFF\x13\x9c\x01WAVEfmt \xff\xff");
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    // The file is named by several groups, and logged once.
    const int logged = m_log.Count(kMotion);
    EXPECT_EQ(logged, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model->StartMotion("Idle", 0, live2d::kIdlePriority), -1);
    EXPECT_EQ(m_log.Count(kMotion), logged);
    EXPECT_FALSE(m_log.Contains("cannot start motion Idle_0"));

    // A damaged sound does not stop its motion: every start succeeds, the complaint is logged once
    // for the three of them, and the mouth simply stays closed.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(model->StartMotion("R_Bad", 0, live2d::kForcePriority), 0);
    EXPECT_EQ(m_log.Count(kSound), 1);
    for (int i = 0; i < 21; ++i)
        model->Update(kFrame);
    EXPECT_EQ(model->GetModel()->GetParameter("ParamMouthOpenY"), 0);
}

TEST_F(Navigators, ALayerCrewIsCentredAndSlides) {
    ASSERT_TRUE(GraphicUtility::StartPackageLoader());
    {
        CCrewComponent crew;
        EXPECT_TRUE(crew.SetCrew(4, 21));
        EXPECT_TRUE(crew.Create(44, 270, 480));
        // The second argument works as a share of the remaining distance for each update, not as a
        // duration. From 0 towards 200 the position goes 50, 87.5, 115.6, 136.7, which read as
        // whole numbers are 50, 87, 115 and 136. The start is 0 because x = 270 is the middle of
        // the 540 wide screen.
        crew.SlideTo(200, 0.25f);
        for (const int offset : {50, 87, 115, 136}) {
            crew.Update();
            EXPECT_EQ(crew.GetLayer() ? crew.GetLayer()->GetScreenPositionX() : -1, offset);
        }
    }
    GraphicUtility::StopPackageLoader();
}

TEST_F(Navigators, TheModelTableHasARowForEveryNumberWithItsModelShipped) {
    std::map<int, int> styles;
    std::map<int, int> maskSizes;
    int fineMasks = 0;
    int playLayouts = 0;
    int mirrored = 0;
    int effectModels = 0;
    // Covers rows 1 to 69, so the counts in each map below add up to 69. Adding or changing a row
    // means updating these totals; 70 is the first number past the end and must give a row with an
    // empty path.
    for (int number = 1; number < 70; ++number) {
        const Live2dModelRow& row = live2d::GetLive2dModelRow(number);
        EXPECT_TRUE(FileExists(row.modelPath)) << number << " " << row.modelPath;
        ++styles[static_cast<int>(row.resultStyle)];
        ++maskSizes[row.maskBufferSize.width];
        fineMasks += row.highPrecisionMask;
        // Compares addresses, not values: it counts the rows that pick their play layout for the
        // game scene, even where two layouts hold equal numbers.
        playLayouts += &row.GetLayout(framework::ToNumber(framework::SceneId::Game)) == &row.layoutPlay;
        mirrored += row.layoutDefault.scaleX < 0 && row.layoutPlay.scaleX < 0 && row.layoutResult.scaleX < 0;
        effectModels += row.motions.size() == 3 && !row.motions.contains(CrewMotionKey::Idle);
    }
    EXPECT_EQ(styles, (std::map<int, int>{{0, 50}, {1, 7}, {2, 12}}));
    EXPECT_EQ(maskSizes, (std::map<int, int>{{64, 2}, {256, 14}, {512, 1}, {1024, 52}}));
    EXPECT_EQ(fineMasks, 13);
    EXPECT_EQ(playLayouts, 28);
    EXPECT_EQ(mirrored, 1);
    EXPECT_EQ(effectModels, 3);
    EXPECT_TRUE(live2d::GetLive2dModelRow(70).modelPath.empty());
}

TEST_F(Navigators, AWaitOnACrewWithNothingToShowIsBounded) {
    ASSERT_TRUE(GraphicUtility::StartPackageLoader());
    {
        // An icon-only crew has no package, and the default crew is modelled: nothing to put on screen.
        CCrewComponent crew;
        EXPECT_FALSE(crew.SetCrew(3, 21));
        EXPECT_FALSE(crew.Create(44, 270, 480));
        crew.PlayOut();
        Step(crew, 3);
        // A crew with nothing to show never reports rest here, so a caller waiting for rest alone
        // would hang. The elapsed time ends the wait, at 3000 and not at 2999, and a null crew is
        // over at once.
        EXPECT_FALSE(crew.IsAtRest());
        EXPECT_FALSE(live2d::IsCrewWaitOver(&crew, 2999, 3000));
        EXPECT_TRUE(live2d::IsCrewWaitOver(&crew, 3000, 3000));
        EXPECT_TRUE(live2d::IsCrewWaitOver(nullptr, 0, 3000));
    }
    GraphicUtility::StopPackageLoader();
}

TEST_F(Navigators, AWaitForACrewBeingReadEndsWithItsModelsOrAtItsBound) {
    const auto crew = CreateLive2DAsyncCrewComponent();
    EXPECT_FALSE(crew->IsLoading());
    EXPECT_TRUE(live2d::WaitWhileCrewLoads(crew.get(), 0));
    // The one worker is kept busy, so that the models are read only once the test lets it go.
    std::atomic<bool> released = false;
    // The task holds a reference to a local flag, so the test has to reach the line that sets it.
    // An early return, such as a failed ASSERT would cause, would leave the worker looping on a
    // flag that no longer exists.
    GetBackgroundWorkerPool().Post([&released] {
        while (!released)
            zel::SleepFor(std::chrono::milliseconds(1));
    });
    crew->SetCrew(14, 21);
    CLive2DManager::GetInstance().Update(kFrame);
    EXPECT_TRUE(crew->IsLoading());
    // The result tells the two endings apart: false when the time runs out with the crew still
    // loading, true when nothing is being loaded any more.
    EXPECT_FALSE(live2d::WaitWhileCrewLoads(crew.get(), 20));
    released = true;
    EXPECT_TRUE(live2d::WaitWhileCrewLoads(crew.get(), 30000));
    EXPECT_FALSE(crew->IsLoading());
    Step(*crew, 1);
    EXPECT_EQ(crew->GetLoadedCrewId(), 14u);
    EXPECT_TRUE(live2d::WaitWhileCrewLoads(nullptr, 0));
}

TEST_F(Navigators, AnAbandonedLoadIsNeverShownAndLeavesNothing) {
    const auto crew = CreateLive2DAsyncCrewComponent();
    crew->SetCrew(14, 21);
    Step(*crew, 2);
    crew->SetCrew(39, 21);
    Step(*crew, 1);
    // 84 is replaced before a single frame runs, whereas 39 above had one frame in which to begin.
    // Across all four requests the setting named below may be logged only once, and one texture
    // may remain.
    crew->SetCrew(84, 21);
    crew->SetCrew(14, 21);
    crew->Create(44, 540, 1260);
    Step(*crew, 100);
    EXPECT_EQ(m_log.Count("load model setting: vellum"), 1);
    EXPECT_TRUE(test::IsNearColor(Render().At(270, 590), 0xFFF4ECD8, 20));
    Render();
    EXPECT_EQ(TextureCount(), 1u);
}

TEST_F(Navigators, TheLayersOfItsPriorityAndBelowCoverIt) {
    constexpr gfx::Color kCover = 0xFFFF0000;
    test::TestPackage package;
    const auto cover = package.AddImage("cover", gfx::Image(1080, 1920, kCover));
    Show({test::Named("cover", cover)}, package, 44);
    const auto crew = CreateLive2DAsyncCrewComponent();
    crew->SetCrew(14, 21);
    crew->Create(45, 540, 1260);
    Step(*crew, 30);
    EXPECT_EQ(Render().At(270, 590), kCover);
    // A smaller number lies nearer the viewer. Against the cover at 44, a crew at 45 or 44 is
    // hidden, since the layer wins a tie, and only 43 brings it in front.
    for (const auto& [priority, shown] : {std::pair{44, false}, {43, true}, {44, false}}) {
        crew->SetPriority(priority);
        Step(*crew, 1);
        EXPECT_EQ(Render().At(270, 590) != kCover, shown) << priority;
    }
}

TEST_F(Navigators, MasksCutInsideOrOutsideWithTheirBufferMadeAsTheyAreFirstDrawnOrAhead) {
    const std::string quad = R"("Indices": [0,1,2,1,3,2], "Vertices": )";
    // Each vertex is x, y, u, v. The mask spans -9 to 0 on both axes and the drawn quad fills the
    // screen; the vertical flip in the draw call puts the mask over the upper left quarter. So
    // (100, 100) is inside the mask and (100, 800) outside, and inverting swaps the two colours.
    // The mask node has opacity 0, yet it must still cut.
    for (const auto& [inverted, ahead] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        auto model = puppet::Model::Parse(
            R"({"CanvasHeight": 2, "Parameters": [{"Id": "p"}], "Nodes": [{"Id": "mask", )" + quad +
            R"([-9,-9,0,0, 0,-9,0,0, -9,0,0,0, 0,0,0,0], "Bindings": [{"Parameter": "p", "Keys": [0], "Opacity": [0]}]}, {)" +
            quad + R"([-1,-1,0,0, 1,-1,0,0, -1,1,0,0, 1,1,0,0], "Masks": ["mask"], "InvertedMask": )" +
            (inverted ? "true" : "false") + "}]}");
        ASSERT_TRUE(model);
        puppet::ShaderCache shaders;
        shaders.Setup(*m_device);
        puppet::Renderer renderer;
        renderer.BindTexture(0, gfx::Texture::FromImage({1, 1, gfx::kWhite}));
        const puppet::Renderer::Options options = {.highPrecisionMask = inverted};
        if (ahead)
            renderer.PrepareMaskBuffer(*model, options);
        Render();
        renderer.Draw(*m_device, shaders, *model, puppet::Matrix::Scaling(1, -1), options);
        EXPECT_EQ(Pixel(100, 100), inverted ? gfx::kBlack : gfx::kWhite);
        EXPECT_EQ(Pixel(100, 800), inverted ? gfx::kWhite : gfx::kBlack);
    }
}

TEST_F(Navigators, ADamagedModelIsInert) {
    // The node's index 3 points at a vertex that does not exist. Creation still returns an object,
    // which has to accept updates and refuse motions.
    m_sandbox.Put("/data/graphics/live2d/vellum/model.json", R"({"CanvasHeight": 9, "Nodes": [{"Indices": [3]}]})");
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    model->Update(kFrame);
    EXPECT_EQ(model->StartRandomMotion("Idle", live2d::kIdlePriority), -1);
    EXPECT_TRUE(m_log.Contains("cannot use"));
}

TEST_F(Navigators, BreathesAndBlinksWhileNothingPlays) {
    constexpr float kBreathCycle = 3.2345f;
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    std::vector<float> breath;
    std::vector<int> closures;
    bool closed = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        model->Update(kFrame);
        breath.push_back(model->GetModel()->GetParameter("ParamBreath"));
        // Stores the new state and returns the previous one, so a closure is recorded only on the
        // frame where the eye goes from open to closed, not for every frame it stays shut.
        const bool wasClosed = std::exchange(closed, model->GetModel()->GetParameter("ParamEyeOpen") < 0.2f);
        if (closed && !wasClosed)
            closures.push_back(frame);
    }
    const int cycle = static_cast<int>(kBreathCycle * 60);
    const auto peak = [&](int from) {
        return std::max_element(breath.begin() + from, breath.begin() + from + cycle) - breath.begin();
    };
    const auto first = peak(0);
    // A cycle is 194 frames. Searching from half a cycle after the first peak leaves that peak out
    // and keeps the next one, about 194 frames on, well inside the window. The comparison allows
    // one and a half frames of error.
    const auto second = peak(static_cast<int>(first) + cycle / 2);
    EXPECT_NEAR(static_cast<double>(second - first) / 60, kBreathCycle, 1.5 / 60);
    EXPECT_GT(*std::ranges::max_element(breath) - *std::ranges::min_element(breath), 0.4f);
    ASSERT_GE(closures.size(), 1u);
    for (std::size_t i = 1; i < closures.size(); ++i)
        EXPECT_GE(closures[i] - closures[i - 1], 90);
}

TEST_F(Navigators, InRegionOneTheChestStopsSwaying) {
    constexpr char kSoftId[] = "/env/profile/soft_id_code";
    for (const char* region : {"QXR:J:F:A:2026010100", "QXR:K:F:A:2026010100"}) {
        // The region has to be set before the model is loaded, since the number of pendulums is
        // already settled when the load returns.
        zel::SetEnvString(kSoftId, region);
        const bool still = GetRegionCode() == platform::RegionCode::K;
        CCubismModel bird;
        bird.LoadModel(kBird, {1024, 1024}, false);
        LAppModel& model = bird.GetModel();
        ASSERT_TRUE(model.GetPhysics());
        EXPECT_EQ(model.GetPhysics()->pendulums.size(), still ? 1u : 2u);
        model.StartMotion("R_Verygood", 0, live2d::kForcePriority);
        float chest = 0, crest = 0;
        for (int i = 0; i < 90; ++i) {
            model.Update(kFrame);
            chest = std::max(chest, std::abs(model.GetModel()->GetParameter("ParamChest")));
            crest = std::max(crest, std::abs(model.GetModel()->GetParameter("ParamCrest")));
        }
        // The crest must swing in both regions. This shows that physics still runs where the chest
        // is still, rather than having been dropped as a whole.
        EXPECT_GT(crest, 0.1f) << region;
        if (still)
            EXPECT_EQ(chest, 0) << region;
        else
            EXPECT_GT(chest, 0.1f) << region;
    }
    zel::SetEnvString(kSoftId, "");
}

TEST_F(Navigators, AHundredCrewChangesLeaveOnlyTheLastCrew) {
    const auto crew = CreateLive2DAsyncCrewComponent();
    constexpr int kCrews[] = {14, 39, 84, 114};
    for (int change = 0; change < 100; ++change) {
        crew->SetCrew(kCrews[change % 4], 16);
        crew->Create(44, 0, 0);
        // Between one and three frames pass before the next change, so crews are replaced at
        // different stages of loading. As in the first test, two renders are needed at the end
        // before the old textures are gone.
        Step(*crew, 1 + change % 3);
        Render();
    }
    Step(*crew, 2);
    Render();
    Render();
    EXPECT_EQ(TextureCount(), 1u);
}

TEST(PhysicsFilter, DropsTheNamedSetting) {
    // The stated count of 5 deliberately differs from the two settings present: a result of 4
    // shows that it is lowered by one and not counted afresh. The setting is found by its name in
    // the dictionary and removed by its id, and a name that is a number must be passed over.
    const JsonValue result = JsonValue::Parse(RemoveChestSwayPhysics(
        R"({"Meta": {"PhysicsSettingCount": 5, "PhysicsDictionary": [{"Id": "a", "Name": "左胸揺れ"}, {"Id": "b", "Name": 1}]},
            "PhysicsSettings": [{"Id": "a"}, {"Id": "b"}]})"));
    EXPECT_EQ(result.Get("Meta").Get("PhysicsSettingCount").AsInt(), 4);
    EXPECT_EQ(result.Get("PhysicsSettings"), JsonValue::Parse(R"([{"Id": "b"}])"));
}

}  // namespace
