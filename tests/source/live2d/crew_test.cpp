
#include "gamedata/registry.h"
#include "live2d/character_models.h"
#include "live2d/crew/async_crew_component.h"
#include "live2d/crew/crew_component.h"
#include "live2d/model/model_manager.h"
#include "live2d/model/model_runtime.h"
#include "platform/json.h"
#include "platform/worker_pool.h"
#include "qz2d/packages/package_loading.h"
#include "tests/support/layer_stage.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr char kBird[] = "/data/graphics/live2d/vellum/vellum.model3.json";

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
        ReleaseBackgroundWorkerPool();
        EXPECT_EQ(TextureCount(), 0u);
        DestroyGameDataRegistry();
        LayerStage::TearDown();
    }
    static std::size_t TextureCount() { return LAppRuntime::GetInstance().GetTextureManager().GetTextureCount(); }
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

    crew->SetCrew(39, 16);
    Step(*crew, 2);
    EXPECT_EQ(Render().At(270, 480), gfx::kBlack);
    EXPECT_EQ(TextureCount(), 2u);
    Render();
    EXPECT_EQ(TextureCount(), 1u);
}

TEST_F(Navigators, KeepsPrioritiesAndMovesTheBeakWithTheVoice) {
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    EXPECT_GE(model->StartMotion("Idle", 0, kIdlePriority), 0);
    EXPECT_EQ(model->StartMotion("Idle", 0, kIdlePriority), -1);
    EXPECT_GE(model->StartMotion("R_Bad", 0, kForcePriority), 0);
    for (int i = 0; i < 21; ++i)
        model->Update(kFrame);
    EXPECT_NEAR(model->GetModel()->GetParameter("ParamMouthOpenY"), 0.8 * 0.707, 0.02);
    for (int i = 0; i < 30; ++i)
        model->Update(kFrame);
    EXPECT_EQ(model->GetModel()->GetParameter("ParamMouthOpenY"), 0);
}

TEST_F(Navigators, ALayerCrewIsCentredAndSlides) {
    ASSERT_TRUE(GraphicUtility::StartPackageLoader());
    {
        CCrewComponent crew;
        EXPECT_TRUE(crew.SetCrew(4, 21));
        EXPECT_TRUE(crew.Create(44, 270, 480));
        crew.SlideTo(200, 0.25f);
        for (const int offset : {50, 87, 115, 136}) {
            crew.Update();
            EXPECT_EQ(crew.GetLayer() ? crew.GetLayer()->GetScreenX() : -1, offset);
        }
    }
    GraphicUtility::StopPackageLoader();
}

TEST_F(Navigators, ADamagedModelIsInert) {
    m_sandbox.Put("/data/graphics/live2d/vellum/model.json", R"({"CanvasHeight": 9, "Nodes": [{"Indices": [3]}]})");
    const auto model = LAppLive2DManager::CreateModel(kBird, false);
    model->Update(kFrame);
    EXPECT_EQ(model->StartRandomMotion("Idle", kIdlePriority), -1);
    EXPECT_TRUE(m_log.Contains("cannot use"));
}

TEST(PhysicsFilter, DropsTheNamedSetting) {
    const JsonValue result = JsonValue::Parse(RemoveChestSwayPhysics(
        R"({"Meta": {"PhysicsSettingCount": 5, "PhysicsDictionary": [{"Id": "a", "Name": "左胸揺れ"}, {"Id": "b", "Name": 1}]},
            "PhysicsSettings": [{"Id": "a"}, {"Id": "b"}]})"));
    EXPECT_EQ(result.Get("Meta").Get("PhysicsSettingCount").AsInt(), 4);
    EXPECT_EQ(result.Get("PhysicsSettings"), JsonValue::Parse(R"([{"Id": "b"}])"));
}

}  // namespace
