#include <gtest/gtest.h>

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/input/game_input.h"
#include "game/view/field/lane_quads.h"
#include "game/view/field/layout.h"
#include "game/view/field/screen_cover.h"
#include "game/view/pseudo3d/engine.h"
#include "game/view/pseudo3d/mask.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "host/gfx/device.h"
#include "host/gfx/storage.h"
#include "host/gfx/texture.h"
#include "host/zel/missing.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/render/render_context.h"
#include "tests/support/field_stage.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/manual_draw_timer.h"

namespace {

using namespace Game;

struct Buttons final : IGameInput {
    std::int32_t down = 0;
    std::vector<float> presses, none;

    void Update() override {}
    bool IsButtonActive(std::int32_t lane) const override { return lane == down; }
    const std::vector<float>& GetPressTimes(std::int32_t lane) const override { return lane == down ? presses : none; }
};

class FieldViews : public test::FieldStage {
protected:
    static constexpr gfx::Color kBackground = 0xFF804000;
    static constexpr int kSide = 8;

    void SetUp() override {
        FieldStage::SetUp();
        Build(clock, buttons, nullptr, {.chartItems = {1}});
    }

    void TearDown() override {
        EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
        EXPECT_FALSE(m_log.Contains("No room"));
        FieldStage::TearDown();
    }

    void Send(const FumenEvent& event) { fumenEvents->PushEvent(event); }

    template <class... Payloads>
    void Run(int frames, const Payloads&... everyFrame) {
        for (int i = 0; i < frames; ++i) {
            NextFrame();
            (drawEvents->PushEvent({0, everyFrame}), ...);
            Step();
            RenderUnseen();
        }
    }

    template <class... Payloads>
    gfx::Image Shot(const Payloads&... payloads) {
        NextFrame();
        (drawEvents->PushEvent({0, payloads}), ...);
        Step();
        return Render(kBackground);
    }

    static QZ2D::CMovieClip Shown(const char* symbol, const char* path = "/") {
        return test::FindShownClip(symbol, path);
    }

    /// The first and last pixel of a row that differ.
    static std::pair<int, int> Changed(const gfx::Image& before, const gfx::Image& after, int y) {
        std::pair span{-1, -1};
        for (int x = 0; x < after.width; ++x) {
            if (!test::IsNearColor(before.At(x, y), after.At(x, y), 24))
                span = {span.first < 0 ? x : span.first, x};
        }
        return span;
    }

    static int Green(gfx::Color color) { return color >> 8 & 0xFF; }

    std::shared_ptr<test::ManualDrawTimer> clock = std::make_shared<test::ManualDrawTimer>();
    std::shared_ptr<Buttons> buttons = std::make_shared<Buttons>();
};

TEST_F(FieldViews, TheLaneRunsFromItsFarEndToTheJudgementLine) {
    Run(2);
    const gfx::Image image = Shot();
    const gfx::Image empty(1080, 1920, kBackground);
    // Its edges at y 673 are 499 and 581, and at y 1350 they are 107 and 973.
    EXPECT_EQ(Changed(empty, image, 671).first, -1);
    for (const int y : {675, 1300}) {
        const double halfWidth = 41 + (y - 673) * (433 - 41) / 677.0;
        EXPECT_NEAR(Changed(empty, image, y).first, 540 - halfWidth, 3);
        EXPECT_NEAR(Changed(empty, image, y).second, 540 + halfWidth, 3);
    }
    EXPECT_TRUE(test::IsNearColor(image.At(400, 1350), gfx::kWhite, 8));
}

// While the screens are drawn, the field's buffer and each mask's stencil go to the device's loader as they are made,
// so that the first frame which draws them finds their storage made; without drawing, neither needs any.
TEST_F(FieldViews, TheBufferAndTheMasksStencilsAreOfferedToTheLoaderOnlyWhileTheScreensAreDrawn) {
    for (const bool drawing : {true, false}) {
        test::HoldingPreloadQueue queue;
        gfx::SetPreloadQueue(&queue);
        gfx::SetScreenDrawing(drawing);
        const std::shared_ptr<GameSceneRenderer> made = MakeGameSceneRenderer();
        ASSERT_TRUE(made);
        made->GetEngine()->AddMask(Graphics::Pseudo3d::MakePseudo3dMask(made->GetWorld().GetLaneSpace(), {0, 1}));
        const gfx::TexturePtr& buffer = made->GetRenderBuffer().GetTexture();
        EXPECT_EQ(queue.held, drawing ? std::vector{buffer} : std::vector<gfx::TexturePtr>{}) << drawing;
        EXPECT_EQ(queue.heldSurfaces.size(), drawing ? 1u : 0u) << drawing;
        gfx::SetPreloadQueue(nullptr);
    }
    gfx::SetScreenDrawing(true);
}

// Offered ahead, as a play's load offers it, the buffer's texture is the one that the next renderer takes, so that
// the frame which makes the renderer and first clears its buffer finds the storage made by the loader; without
// drawing nothing is offered, and the renderer makes its own.
TEST_F(FieldViews, TheNextRenderersBufferIsTheOneOfferedAhead) {
    for (const bool drawing : {true, false}) {
        test::HoldingPreloadQueue queue;
        gfx::SetPreloadQueue(&queue);
        gfx::SetScreenDrawing(drawing);
        OfferGameSceneBuffer();
        ASSERT_EQ(queue.held.size(), drawing ? 1u : 0u) << drawing;
        const gfx::TexturePtr offered = drawing ? queue.held.front() : nullptr;
        const std::shared_ptr<GameSceneRenderer> made = MakeGameSceneRenderer();
        ASSERT_TRUE(made);
        if (drawing) {
            EXPECT_EQ(made->GetRenderBuffer().GetTexture(), offered);
        }
        EXPECT_EQ(queue.held.size(), drawing ? 1u : 0u) << drawing;
        gfx::SetPreloadQueue(nullptr);
    }
    gfx::SetScreenDrawing(true);
}

// A field that will glow hands its glow's target and the targets of the blur's three stages to the loader, each at
// its stage's size; without drawing nothing glows, and nothing is offered.
TEST_F(FieldViews, TheGlowsTargetsAreOfferedToTheLoaderOnlyWhileTheScreensAreDrawn) {
    using Sizes = std::vector<std::pair<int, int>>;
    const Sizes sizes = {{1080, 1920}, {540, 960}, {540, 960}, {540, 960}, {270, 480},
                         {270, 480},   {270, 480}, {135, 240}, {135, 240}, {135, 240}};
    for (const bool drawing : {true, false}) {
        test::HoldingPreloadQueue queue;
        gfx::SetPreloadQueue(&queue);
        gfx::SetScreenDrawing(drawing);
        scene->GetEngine()->PrepareGlow();
        Sizes offered;
        for (const gfx::TexturePtr& texture : queue.held)
            offered.emplace_back(texture->Width(), texture->Height());
        EXPECT_EQ(offered, drawing ? sizes : Sizes{}) << drawing;
        gfx::SetPreloadQueue(nullptr);
    }
    gfx::SetScreenDrawing(true);
}

// The field's first drawn frame, its lane's mask drawn into its stencil and its quads, builds no program: the engine
// built them all as it was made.
TEST_F(FieldViews, TheFieldsFirstDrawnFrameBuildsNoProgram) {
    const gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    constexpr int kEngineLevel = 55;
    QZ2D::LevelFlags levels{};
    levels[kEngineLevel] = true;
    std::size_t before = 0;
    std::size_t after = 0;
    // Before the layers of the engine's level and after the engine, which draws once they are drawn.
    const QZ2D::DrawHook first = QZ2D::AddDrawCallback(
        QZ2D::DrawList::PreLevel, QZ2D::kMainScreenGroup, [&](int) { before = device.ProgramsBuilt(); }, &levels);
    const QZ2D::DrawHook last = QZ2D::AddPostLevelCallback(
        QZ2D::kMainScreenGroup, [&](int) { after = device.ProgramsBuilt(); }, &levels);
    Run(2);
    Shot();
    EXPECT_GT(before, 0u);
    EXPECT_EQ(after, before);
}

// The field's first states drawn ahead, as a play starts, touch nothing of the device's: its state, its targets and
// what they hold, and the blend that the 2D engine set.
TEST_F(FieldViews, TheFieldsFirstStatesDrawnAheadLeaveTheDeviceAsItWas) {
    CDirectX& context = qz2d::GetRenderContext();
    gfx::Device& device = context.GetDevice();
    context.SetRenderState(QZ2D::kBlendSubtract);
    const gfx::DepthStencilPtr depthStencil = gfx::DepthStencil::Create(kSide, kSide);
    const gfx::TexturePtr target = gfx::Texture::CreateRenderTarget(kSide, kSide);
    device.ColorFill(target, std::nullopt, kBackground);
    {
        const gfx::StateGuard keeper(device);
        device.SetRenderTarget(0, target);
        device.SetDepthStencil(depthStencil);
        device.State().scissor = {true, {1, 2, 5, 7}};
        const gfx::RenderState state = device.State();
        PreparePlayFieldDraws();
        EXPECT_EQ(device.GetRenderTarget(0).texture, target);
        EXPECT_FALSE(device.GetRenderTarget(1));
        EXPECT_EQ(device.GetDepthStencil(), depthStencil);
        EXPECT_EQ(device.ReadBack(target), gfx::Image(kSide, kSide, kBackground)) << "drawn into the target it found";
        EXPECT_EQ(device.State().blend, state.blend);
        EXPECT_EQ(device.State().stencil, state.stencil);
        EXPECT_EQ(device.State().scissor, state.scissor);
        EXPECT_EQ(device.State().samplers, state.samplers);
        EXPECT_EQ(device.State().textures, state.textures);
        EXPECT_EQ(device.State().pixelShader, state.pixelShader);
        EXPECT_EQ(device.State().vertexShader, state.vertexShader);
        EXPECT_EQ(device.State().colorWriteMask, state.colorWriteMask);
    }
    EXPECT_EQ(context.GetBlendNumber(), QZ2D::kBlendSubtract) << "drawn with each blend, it keeps the one it found";
    context.SetRenderState(QZ2D::kBlendNormal);
}

TEST_F(FieldViews, ChipsLieOnTheirLanesAndFollowASplit) {
    // At z 0.1 the lane is 446 pixels wide, at y 986.
    const struct {
        std::int32_t lane;
        float split, x;
    } cases[] = {{1, 0, -0.267f}, {3, 0, 0.089f}, {6, 0, 0.176f}, {2, 0.05f, -0.139f}};
    for (const auto& c : cases) {
        context->GetLaneMorphingDetail()->split = c.split;
        const gfx::Image bare = Shot(Event::DrawChip{.lane = 8, .z = 0.1f}, Event::ChipJudged{7},
                                     Event::LongNoteHeld{0}, Event::DrawLaserHead{0});
        const auto [left, right] = Changed(bare, Shot(Event::DrawChip{.lane = c.lane, .z = 0.1f}), 986);
        EXPECT_NEAR((left + right) / 2.0, 540 + 446 * c.x, 2) << c.lane;
    }
    EXPECT_EQ(Shot(Event::DrawMeasureLine{0.1f}).At(540, 984), kBackground);
}

TEST_F(FieldViews, AHeldNoteBlinksAndGlowsOnRequest) {
    const Event::DrawLongNote held{.lane = kLaneBtB, .headZ = 0, .tailZ = 0.5f, .started = true, .held = true};
    const gfx::Image first = Shot(held);
    zel::SleepFor(std::chrono::milliseconds(75) - framework::GetDisplayFramePeriod());
    EXPECT_NE(Shot(held).At(512, 986), first.At(512, 986));

    Send(Event::HeldNoteEffect{true});
    const gfx::Image glowing = Shot(held);
    EXPECT_GT(Green(glowing.At(534, 986)), Green(first.At(534, 986)) + 10);
}

TEST_F(FieldViews, TheGlowStaysWithinTheFieldsScissor) {
    const Event::DrawLongNote held{.lane = kLaneBtB, .headZ = 0, .tailZ = 0.5f, .started = true, .held = true};
    Send(Event::HeldNoteEffect{true});
    EXPECT_GT(Green(Shot(held).At(534, 1000)), Green(kBackground) + 10) << "the glow reaches below the note";

    constexpr QZ2D::Rect kAboveTheJudgeLine{0, 0, 1080, 990};
    scene->GetEngine()->SetScissor(true, &kAboveTheJudgeLine);
    const gfx::Image cut = Shot(held);
    EXPECT_GT(Green(cut.At(534, 980)), Green(kBackground) + 10);
    EXPECT_EQ(cut.At(534, 1000), kBackground);
}

TEST_F(FieldViews, NoGlowIsLaidWhereTheCoverHidesIt) {
    // The cover's panel is drawn here under the field, so that what the field lays over it shows. It reaches past
    // the screen's sides and foot, as what a smooth filter reads at its edges is not opaque.
    constexpr gfx::Color kPanel = 0xFF202020;
    constexpr int kPanelTop = 990, kPast = 16;
    using namespace vem::format;
    test::TestPackage package;
    Placement panel;
    panel.content = Content::Image;
    panel.index = package.AddImage("", gfx::Image(1080 + 2 * kPast, 1920 - kPanelTop + kPast, kPanel)).index;
    panel.pose[Channel::X] = -kPast;
    panel.pose[Channel::Y] = kPanelTop;
    const QZ2D::LayerPtr layer(Show({test::Named("panel", panel)}, package));
    const auto cover = std::make_shared<ScreenCover>();
    cover->Follow(test::FindShownClip("shown", "panel").Id());
    ASSERT_LE(cover->HiddenFrom(1080, 1920), 1000);
    // The cover counts only where the field is drawn onto the screen.
    m_target->GetStorage().history.isScreen = true;

    const Event::DrawLongNote held{.lane = kLaneBtB, .headZ = 0, .tailZ = 0.5f, .started = true, .held = true};
    Send(Event::HeldNoteEffect{true});
    const gfx::Image uncovered = Shot(held);
    scene->GetEngine()->SetCover(cover);
    const gfx::Image covered = Shot(held);
    EXPECT_GT(Green(uncovered.At(534, 1000)), Green(kPanel) + 10) << "the glow reaches below the note";
    EXPECT_EQ(covered.At(534, 1000), kPanel);
    EXPECT_EQ(covered.At(534, 980), uncovered.At(534, 980)) << "the glow that is shown spreads as far";
}

// Two glows of a frame far apart, with a quad that does not glow between them in the order of drawing, share one blur:
// the field is lit as each would light it alone.
TEST_F(FieldViews, TwoGlowsOfAFrameLightTheFieldAsEachWouldAlone) {
    const auto quad = [&](int priority, Graphics::QuadEffect effect, float left, float right) {
        auto layer = std::make_shared<Field::QuadLayer>(
            Field::MakeQuadLayer(*scene, Field::kNotePackage, "notes_BT_chip", priority));
        layer->SetEffectId(effect);
        layer->EditQuads().push_back({.corners = Field::FlatRect(left, right, 0.15f, 0.05f)});
        return layer;
    };
    using Layers = std::vector<std::shared_ptr<Field::QuadLayer>>;
    const auto shot = [&](const Layers& layers) {
        NextFrame();
        Step();
        for (const auto& layer : layers)
            layer->Draw();
        return Render(kBackground);
    };
    // At z 0.1 the lane is 446 pixels wide, at y 986: the glows lie some 310 pixels apart, and 130 from the quad
    // between.
    constexpr std::pair kRowsAround{850, 1150};
    // A blur is shared only where the field is drawn onto the screen.
    m_target->GetStorage().history.isScreen = true;
    const auto first = quad(37, Graphics::QuadEffect::Glow, -0.45f, -0.35f);
    const auto between = quad(36, Graphics::QuadEffect::None, -0.05f, 0.05f);
    const auto later = quad(35, Graphics::QuadEffect::Glow, 0.35f, 0.45f);
    const gfx::Image bare = shot(Layers{});
    const std::array alone{shot(Layers{first}), shot(Layers{between}), shot(Layers{later})};
    const gfx::Image all = shot(Layers{first, between, later});
    const gfx::Image bareAgain = shot(Layers{});
    int overlaps = 0, wrong = 0, moved = 0;
    // The rows round the quads and their glows' reach: the lane's far end and the judgement line move from frame to
    // frame.
    for (int y = kRowsAround.first; y < kRowsAround.second; ++y) {
        for (int x = 0; x < all.width; ++x) {
            gfx::Color expected = bare.At(x, y);
            int changed = 0;
            for (const gfx::Image& one : alone) {
                if (one.At(x, y) != bare.At(x, y)) {
                    expected = one.At(x, y);
                    ++changed;
                }
            }
            overlaps += changed > 1;
            wrong += all.At(x, y) != expected;
            moved += bareAgain.At(x, y) != bare.At(x, y);
        }
    }
    EXPECT_EQ(moved, 0) << "the rows compared stay as they are from frame to frame";
    EXPECT_EQ(overlaps, 0) << "each lights pixels of its own";
    EXPECT_EQ(wrong, 0);
    // The first's glow reaches past its quad, which ends at 384.
    EXPECT_NE(alone[0].At(400, 986), bare.At(400, 986));
}

TEST_F(FieldViews, ALaserEndsWithTheLane) {
    const Event::DrawLaserSegment laser{.side = kSideLeft, .x0 = 0.5f, .z0 = 0, .x1 = 0.5f, .z1 = 3};
    const gfx::Image image = Shot(laser);
    EXPECT_GT(Green(image.At(540, 690)), 128);
    EXPECT_EQ(image.At(540, 645), kBackground);

    // Its shadow has no mask but the lane view's.
    components.clear();
    EXPECT_LT(Green(Shot(laser).At(540, 645)), Green(kBackground) / 2);
}

TEST_F(FieldViews, TheCameraKicksAndIsReset) {
    Graphics::Pseudo3dGameWorld& world = scene->GetWorld();
    Send(Event::SlamJudged{.direction = KnobDirection::Right, .hit = true});
    Send(Event::CameraMove{{CameraTarget::Radius, 0, 0, 0.25f, 0, 80}});
    Run(1);
    for (const auto& [time, x] : {std::pair{0.0f, -2.0f}, {0.12f, 0.5f}, {0.25f, 0.0f}}) {
        clock->time = time;
        Run(1);
        EXPECT_NEAR(world.GetBaseSpace().GetPosition().x, x, 1e-4f);
    }
    EXPECT_EQ(world.GetCameraDistance(), 80);
    Send(Event::ChartReset{});
    Run(2);
    EXPECT_EQ(world.GetCameraDistance(), 60.12f);

    world.SetCameraDistance(-10);
    EXPECT_FALSE(scene->ProjectJudgePoint(0));
}

TEST_F(FieldViews, APressLightsItsBeamAndItsButtonUntilItIsReleased) {
    const gfx::Image dark = Shot();
    buttons->down = kLaneBtA;
    buttons->presses = {0};
    EXPECT_NE(Changed(dark, Shot(), 1250).first, -1);
    buttons->presses.clear();
    Run(30);
    EXPECT_NE(Changed(dark, Shot(), 1250).first, -1);
    EXPECT_TRUE(Shown("beam_01").IsAtLabel("beam_damage"));
    EXPECT_TRUE(Shown("io_button1").IsPastLabel("btn_hit"));

    buttons->down = 0;
    Run(30);
    const gfx::Image after = Shot();
    EXPECT_EQ(Changed(dark, after, 1250).first, -1);
    EXPECT_EQ(Changed(dark, after, 1500).first, -1);
}

TEST_F(FieldViews, BombsTellTheJudgementAndEndInvisible) {
    const gfx::Image dark = Shot();
    const Event::ChipJudged hit{kLaneBtD, {JudgeType::SCriticalLate}};
    const auto [left, right] = Changed(dark, Shot(hit), 1320);
    EXPECT_NEAR((left + right) / 2.0, 540 + 845 * 0.267, 2);
    EXPECT_TRUE(Shown("ef_btn_all").IsAtLabel("btn_critical"));

    Run(10, Event::LongNoteHeld{kLaneBtD});
    EXPECT_TRUE(Shown("ef_btn_all").IsBetweenLabels("btn_loop", "btn_out"));
    Run(1);
    EXPECT_TRUE(Shown("ef_btn_all").IsAtLabel("btn_out"));

    Send(Event::ExScoreDisplay{true});
    Run(1, hit);
    EXPECT_TRUE(Shown("ef_btn_all").IsAtLabel("btn_scritical"));
    Run(30);
    EXPECT_EQ(Changed(dark, Shot(), 1320).first, -1);
}

TEST_F(FieldViews, TheChainCelebratesEachNewHundredAndHides) {
    const auto reach = [this](int chain) {
        Run(31);
        Send(Event::ChainChanged{.type = JudgeType::CriticalHold, .chain = chain});
        Run(1);
        return Shown("eff_chain");
    };
    EXPECT_FALSE(reach(7).IsBound());
    EXPECT_FLOAT_EQ(Shown("chain", "chain_0_usr").GetScreenAlpha(), 1);
    EXPECT_FLOAT_EQ(Shown("chain", "chain_00_usr").GetScreenAlpha(), 0.3f);
    EXPECT_TRUE(reach(100).IsAtLabel("eff_combo_01"));
    EXPECT_TRUE(reach(200).IsAtLabel("eff_combo_02"));
    EXPECT_TRUE(reach(100).IsAtLabel("idle"));
    EXPECT_TRUE(reach(300).IsAtLabel("eff_combo_03"));
    Run(58);
    EXPECT_TRUE(Shown("chain").IsBound());
    Run(3);
    EXPECT_FALSE(Shown("chain").IsBound());
}

TEST_F(FieldViews, CursorsAndSlamEffectsFollowTheKnobInAnyColor) {
    for (const std::uint32_t color : {1, 2, 3, 7})
        Send(Event::KnobColors{GAMETYPES::EFFECTCOLORTYPE{color}, GAMETYPES::EFFECTCOLORTYPE{color}});
    Run(1, Event::DrawKnobCursor{kSideLeft, 0.5f});
    EXPECT_EQ(Shown("vol_cursor_wlx_360").GetCurrentFrame(), 48u);
    EXPECT_EQ(Shown("vol_cursor_wlx_360", "cursor_lz_usr").GetCurrentFrame(), 180u);
    for (const float position : {0.0f, 0.5f, 1.0f}) {
        Run(1, Event::DrawKnobCursor{kSideRight, position});
        EXPECT_NEAR(Shown("vol_cursor_wrx_360", "cursor_color_usr").GetScreenPositionF().x,
                    540 + 866 * 0.815 * (position - 0.5), 5);
    }
    EXPECT_FALSE(Shown("vol_cursor_wlx_360").IsBound());

    Send(Event::HeldNoteEffect{true});
    Run(1, Event::SlamHit{kSideLeft, 0.2f, 0.8f});
    EXPECT_NEAR(Shown("efhg_dust_blue").GetScreenPositionF().x, 540 - 845 * 0.2445, 1);
    Run(24);
    EXPECT_NEAR(Shown("efhg_dust_blue").GetScreenPositionF().x, 540 + 845 * 0.2445, 1);
    Run(4);
    EXPECT_FALSE(Shown("efhg_dust_blue").IsBound());
}

TEST_F(FieldViews, ANoticeStaysForItsTimeAndTheChartSwapsTheFrame) {
    const gfx::Image usual = Shot();
    Send(Event::LaserNotice{kSideLeft, 1.5f});
    Run(45);
    Send(Event::LaserNotice{kSideLeft, 1.5f});
    Run(44);
    EXPECT_FALSE(Shown("vol_left_notice").IsPastLabel("shiji_r_out"));
    EXPECT_TRUE(Shown("io_vol_left").IsPastLabel("vol_notice"));
    Run(3);
    EXPECT_TRUE(Shown("vol_left_notice").IsPastLabel("shiji_r_out"));
    EXPECT_TRUE(Shown("io_vol_left").IsAtLabel("vol_nor"));
    Run(10);

    Send(Event::FrameDesign{{.frameId = 1}});
    const gfx::Image swapped = Shot();
    EXPECT_EQ(swapped.At(132, 1040), kBackground);
    EXPECT_NE(Changed(usual, swapped, 1422).first, -1);
    Send(Event::FrameDesign{{.useOwnFrame = true}});
    EXPECT_EQ(Changed(usual, Shot(), 1422).first, -1);
}

}  // namespace
