/*
 * Checks the screen effects that a chart sets going, from single formulas up to rendered pixels.
 * An effector captures a range of priorities and passes the picture through a chain of stages; a
 * processor builds that chain and animates its parameters from chart events; the view feeds events
 * to processors and rebuilds them on a reset. Other tests cover which targets are drawn or given
 * storage while the screen's drawing is off, the programs built ahead, and the brightness overlay.
 * Screen drawing and the preload queue are process-wide switches, so the tests that change them
 * also put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/frame_time.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/view/background/brightness_control.h"
#include "game/view/background/post_effect_processor.h"
#include "game/view/background/post_effect_view.h"
#include "game/view/background/priority_range_effector.h"
#include "game/view/field/rotation_effect.h"
#include "host/gfx/capture.h"
#include "host/zel/time.h"
#include "platform/math/random.h"
#include "qz2d/effects/color_effects.h"
#include "qz2d/effects/effect_first_states.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/textures/vem_texture.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/layer_stage.h"

namespace Game {
namespace {

using NYLTYPES::PostEffectType;

TEST(Brightness, FollowsTheOptionInShrinkingSteps) {
    EXPECT_EQ(GetBrightnessLevel(0), 25500);
    EXPECT_EQ(GetBrightnessLevel(1), 19100);
    EXPECT_EQ(GetBrightnessLevel(2), 12700);
    // An option past the known ones falls back to full brightness.
    EXPECT_EQ(GetBrightnessLevel(3), 25500);
    constexpr std::int64_t k60Hz = 16'666'667;
    // At 60 Hz a step is a sixth of the gap: 12800 / 6 gives 2133.
    EXPECT_EQ(StepBrightness(25500, 12700, k60Hz), 25500 - 2133);
    // A sixth of 30 would be 5, but a step is at least 10. Without that least step the fade would
    // crawl as the gap shrinks.
    EXPECT_EQ(StepBrightness(12730, 12700, k60Hz), 12720);
    // The gap of 5 is smaller than the least step, so the value lands on its target and does not
    // swing past it.
    EXPECT_EQ(StepBrightness(12705, 12700, k60Hz), 12700);
    EXPECT_EQ(StepBrightness(25490, 25500, k60Hz), 25500);
}

TEST(LaneRotationLength, LastsByTempoAndNeverDividesByAStoppedOne) {
    EXPECT_FLOAT_EQ(Field::RotationEffectDuration(3, 120, 0), 1);
    EXPECT_FLOAT_EQ(Field::RotationEffectDuration(6, 120, 5), 0.25f);
    EXPECT_FLOAT_EQ(Field::RotationEffectDuration(8, 120, 0), 0);
    for (const float tempo : {0.0f, -60.0f})
        EXPECT_EQ(Field::RotationEffectDuration(1, tempo, 4), 0) << tempo;
    // An effect without length has no progress to compute, so At gives nothing, even at time 0.
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Field::RotationEffect{.type = 1, .duration = 0}.At(0)), std::nullopt);
}

/// Draws whatever it is told to, or refuses.
class ScriptedEffect final : public Graphics::IPostEffect {
public:
    // Each effect owns a target of its own, so comparing texture pointers tells which stage a
    // picture came from.
    explicit ScriptedEffect(bool draws) : m_draws(draws), m_texture(gfx::Texture::CreateRenderTarget(4, 4)) {}
    void ApplyShader() override {}
    // The result tells the chain whether this stage drew; on false, the chain goes on publishing
    // the picture from before it. The source is kept so that a test can see what the stage was
    // given.
    bool Render(const gfx::TexturePtr& source) override {
        lastSource = source;
        return m_draws;
    }
    gfx::TexturePtr GetTexture() const override { return m_texture; }

    gfx::TexturePtr lastSource;

private:
    bool m_draws;
    gfx::TexturePtr m_texture;
};

// Gives the effect tests the same starting point: a display rate of 60 and a screen of 1080 by
// 1920, set once the base stage is up.
class PostEffectStage : public test::LayerStage {
protected:
    PostEffectStage() : LayerStage(test::Sandbox::Data::Built) {}

    void SetUp() override {
        LayerStage::SetUp();
        framework::SetDisplayFramePeriod(60);
        Resize(1080, 1920);
    }
};

TEST_F(PostEffectStage, TheChainPublishesTheLastStageThatDrew) {
    const struct {
        std::array<bool, 3> draws;
        // In the first case stage 1 refuses and so publishes stage 0's picture; in the second
        // stage 0 refuses and, with no stage before it, publishes the capture.
        std::array<int, 3> published;  ///< -1 is the capture
    } cases[] = {{{true, false, true}, {0, 0, 2}}, {{false, true, true}, {-1, 1, 2}}};
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ScriptedEffect>> effects;
        std::vector<std::shared_ptr<Graphics::IPostEffect>> chain;
        // Both lists share the same objects: the chain needs the interface, while the test reads
        // lastSource through the concrete type.
        for (const bool draws : c.draws)
            chain.push_back(effects.emplace_back(std::make_shared<ScriptedEffect>(draws)));
        PriorityRangePostEffector effector({40, 50}, chain);
        int calls = 0;
        effector.AddListener([&](const PriorityRangePostEffector&) { ++calls; });
        // The levels run downward, so the range from 50 to 40 is complete at 40. At 41 there is
        // still a level to come, and neither the chain nor the listener may run.
        effector.RunChain(41);
        EXPECT_EQ(calls, 0);
        effector.RunChain(40);
        EXPECT_EQ(calls, 1);
        const auto published = [&](int stage) {
            return stage < 0 ? effector.GetCaptureTexture()->GetTexture()
                             : effects[static_cast<std::size_t>(stage)]->GetTexture();
        };
        for (int stage = 0; stage < 3; ++stage) {
            EXPECT_EQ(effector.GetStageTexture(stage)->GetTexture(), published(c.published[stage])) << stage;
            // Each stage works on what the stage before it published.
            EXPECT_EQ(effects[static_cast<std::size_t>(stage)]->lastSource,
                      stage == 0 ? published(-1) : published(c.published[stage - 1]));
        }
        // Without an index the last stage is meant, which is the result of the whole chain; an
        // index outside the chain gives null.
        EXPECT_EQ(effector.GetStageTexture(), effector.GetStageTexture(2));
        EXPECT_EQ(effector.GetStageTexture(-1), nullptr);
        EXPECT_EQ(effector.GetStageTexture(3), nullptr);
    }
}

TEST_F(PostEffectStage, AChartCurveSetsTheParameterAndEnds) {
    PostEffectProcessor processor(nullptr,
                                  {.chain = {BackgroundEffect::ColorConversion}, .fromPriority = 40, .toPriority = 50});
    ASSERT_TRUE(processor.HasEffector());
    processor.HandleEvent({.type = PostEffectType::ColorConversion,
                           .text = "Percent",
                           .start = 10,
                           .end = 12,
                           .value1 = 0,
                           .value2 = 100});
    // The processor hands out controllers by their interface, and the strength can be read only
    // from the concrete effect.
    const auto* conversion =
        dynamic_cast<const Graphics::ColorConversion*>(processor.FindController(BackgroundEffect::ColorConversion, 0));
    ASSERT_NE(conversion, nullptr);
    // The curve runs from 0 to 100 over the times 10 to 12, so 11.5 is three quarters of the way
    // and gives 75. Before its start the animation already counts as pending but leaves the
    // strength at 0.
    for (const auto& [time, expected] : {std::pair{9.0f, 0.0f}, {10.0f, 0.0f}, {11.0f, 50.0f}, {11.5f, 75.0f}}) {
        processor.Update(time);
        EXPECT_FLOAT_EQ(conversion->GetStrength(), expected) << time;
        EXPECT_EQ(processor.GetAnimationCount(), 1u);
    }
    // The end itself belongs to the curve: the final value is set exactly and the animation is
    // removed in the same update, so the parameter keeps 100 afterwards.
    processor.Update(12);
    EXPECT_FLOAT_EQ(conversion->GetStrength(), 100);
    EXPECT_EQ(processor.GetAnimationCount(), 0u);

    // No such effect: the animation ends at once. A shake with nothing to move is ignored.
    processor.HandleEvent({.type = PostEffectType::RadicalBlur, .text = "Strength", .start = 0, .end = 99});
    // This set has no result priority and hence no sprite that a shake could move; the next test
    // gives one and gets its shake.
    processor.HandleEvent({.type = PostEffectType::RandomShake, .start = 0, .end = 99, .value1 = 20});
    processor.HandleEvent({.type = PostEffectType::SetFrameLabel, .param = 3, .text = "in"});
    processor.Update(13);
    EXPECT_EQ(processor.GetAnimationCount(), 0u);
}

TEST_F(PostEffectStage, AShakeEndsWhereItStarted) {
    PostEffectProcessor processor(
        nullptr, {.chain = {BackgroundEffect::Noise}, .resultPriority = 30, .fromPriority = 40, .toPriority = 50});
    processor.HandleEvent({.type = PostEffectType::RandomShake, .start = 0, .end = 1, .value1 = 20, .value2 = 0});
    // The sprite that shows the chain's result is what shakes; it is there because the set names a
    // result priority.
    const QZ2D::CLayerBase* sprite = processor.FindShakeTarget(0);
    ASSERT_NE(sprite, nullptr);
    processor.Update(0.5f);
    EXPECT_EQ(processor.GetAnimationCount(), 1u);
    // The offset on the way is random, so the test asks only that the sprite has moved.
    EXPECT_NE(sprite->GetScreenPositionF(), QZ2D::PointF{});
    processor.Update(1);
    EXPECT_EQ(processor.GetAnimationCount(), 0u);
    // An exact comparison: a remainder of the last offset would leave the picture displaced for
    // the rest of the play.
    EXPECT_EQ(sprite->GetScreenPositionF(), QZ2D::PointF{});
}

TEST_F(PostEffectStage, AResetRebuildsEveryEffectWithoutCompilingAShader) {
    BackgroundSet set;
    set.main.package = kNoBackgroundPackage;
    set.postEffects = {{.chain = {BackgroundEffect::ColorConversion, BackgroundEffect::Luminous},
                        .fromPriority = 40,
                        .toPriority = 50}};
    const auto view = MakeGamePostEffectView(nullptr, set);
    // A shader that was never let go was never compiled again.
    const std::weak_ptr<const gfx::PixelShader> shaders[] = {
        Graphics::GetSharedPixelShader(*m_device, "HueShift", ""),
        Graphics::GetSharedPixelShader(*m_device, "HexagonalBlurFirstPass", "")};
    view->Process({Event::PostEffect{{.type = PostEffectType::ColorConversion, .text = "Percent", .end = 99}}});
    // Two resets in one batch, with an animation pending from the event before: the second one
    // meets effects that have only just been rebuilt.
    view->Process({Event::ChartReset{}, Event::ChartReset{}});
    for (const auto& shader : shaders)
        EXPECT_FALSE(shader.expired());

    std::weak_ptr<gfx::Texture> target;
    {
        // The other side of sharing: shaders outlive a rebuild, but an effect's render target must
        // go with its processor. The inner scope ends the processor's life before the last check.
        const PostEffectProcessor processor(nullptr, set.postEffects.front());
        target = processor.FindController(BackgroundEffect::Luminous, 0)->GetPostEffect()->GetTexture();
        EXPECT_FALSE(target.expired());
    }
    EXPECT_TRUE(target.expired());
}

TEST_F(PostEffectStage, WithoutTheScreensASetIsLeftOutOnlyWhereItShowsWhatItsChainMadeInThatFrame) {
    // The levels are drawn from the highest down: a result below the range follows the chain, one above precedes it.
    const struct {
        std::optional<std::uint32_t> resultPriority;
        // At 40 the result is not below the range, so it counts like 60: it may show what the
        // chain made in the frame before, and the chain has to be drawn for the next frame's sake.
        bool leftOut;
    } cases[] = {{std::nullopt, true}, {30, true}, {40, false}, {60, false}};
    for (const auto& c : cases) {
        const PostEffectProcessor processor(nullptr, {.chain = {BackgroundEffect::ColorConversion},
                                                      .resultPriority = c.resultPriority,
                                                      .fromPriority = 40,
                                                      .toPriority = 50});
        Graphics::IPostEffectController* effect = processor.FindController(BackgroundEffect::ColorConversion, 0);
        ASSERT_NE(effect, nullptr);
        const gfx::StateGuard saved(*m_device);
        // Whether draws are dropped depends on the bound target, so the effect's own picture is
        // bound before the question is put to the device.
        m_device->SetRenderTarget(0, effect->GetPostEffect()->GetTexture());
        m_device->SetDepthStencil(nullptr);
        gfx::SetScreenDrawing(false);
        EXPECT_EQ(m_device->DropsDraws(), c.leftOut) << c.resultPriority.value_or(0);
        // The switch outlives the processor and this test, so it is turned on again in every pass;
        // the same target must then accept draws.
        gfx::SetScreenDrawing(true);
        EXPECT_FALSE(m_device->DropsDraws());
    }
}

TEST_F(PostEffectStage, WithoutTheScreensALeftOutGlowDrawsNothingOnItsWayToItsPicture) {
    // A glow blurs in three stages of three passes each before it lays its picture.
    constexpr std::size_t kBlurTargets = 9;
    // With no result nothing is shown and the blur may be dropped; with a result at 60, above the
    // range, the following frame still needs it.
    for (const std::optional<std::uint32_t> resultPriority : {std::optional<std::uint32_t>{}, std::optional(60u)}) {
        const bool leftOut = !resultPriority;
        const PostEffectProcessor processor(nullptr, {.chain = {BackgroundEffect::Luminous},
                                                      .resultPriority = resultPriority,
                                                      .fromPriority = 40,
                                                      .toPriority = 50});
        std::vector<gfx::TexturePtr> inner;
        processor.FindController(BackgroundEffect::Luminous, 0)->GetPostEffect()->ListInnerTargets(inner);
        ASSERT_EQ(inner.size(), kBlurTargets);
        const gfx::StateGuard saved(*m_device);
        m_device->SetDepthStencil(nullptr);
        for (const gfx::TexturePtr& target : inner) {
            m_device->SetRenderTarget(0, target);
            // Checked for each inner target in turn: marking the final picture alone would still
            // leave the nine blur passes being drawn.
            gfx::SetScreenDrawing(false);
            EXPECT_EQ(m_device->DropsDraws(), leftOut) << resultPriority.value_or(0);
            gfx::SetScreenDrawing(true);
            EXPECT_FALSE(m_device->DropsDraws());
        }
    }
}

// A chart sets an effect going in the middle of the play, so whatever of a set is drawn has its storage made ahead:
// its capture, each stage's picture and what a glow blurs on its way to its own.
TEST_F(PostEffectStage, ASetThatIsDrawnHasAllItsTargetsGivenStorageAhead) {
    constexpr std::size_t kBlurTargets = 9;
    const struct {
        // With the screen's drawing on, every set in the table is drawn. With it off, a set is
        // drawn only if its result lies at 40 or above, the same rule as for dropped draws.
        bool screensDrawn;
        std::optional<std::uint32_t> resultPriority;
        bool drawn;
    } cases[] = {{false, std::nullopt, false}, {false, 30, false}, {false, 40, true}, {false, 60, true},
                 {true, std::nullopt, true},   {true, 30, true},   {true, 60, true}};
    for (const auto& c : cases) {
        const BackgroundPostEffectDesc desc{.chain = {BackgroundEffect::ColorConversion, BackgroundEffect::Luminous},
                                            .resultPriority = c.resultPriority,
                                            .fromPriority = 40,
                                            .toPriority = 50};
        test::HoldingPreloadQueue queue;
        gfx::SetPreloadQueue(&queue);
        gfx::SetScreenDrawing(c.screensDrawn);
        PostEffectProcessor::PrepareCapture(desc);
        // Counted before the processor exists, so that the capture is known to come from
        // PrepareCapture. The total further down then shows that the processor does not offer it a
        // second time.
        const std::size_t captures = queue.held.size();
        const PostEffectProcessor processor(nullptr, desc);
        // Both switches are put back before any assertion: a failing ASSERT leaves the test at
        // once, and the queue is a local that must not stay registered after its end.
        gfx::SetScreenDrawing(true);
        gfx::SetPreloadQueue(nullptr);
        const auto stage = [&](BackgroundEffect kind) { return processor.FindController(kind, 0)->GetPostEffect(); };
        std::vector<gfx::TexturePtr> pictures{stage(BackgroundEffect::ColorConversion)->GetTexture(),
                                              stage(BackgroundEffect::Luminous)->GetTexture()};
        // The inner targets are added behind the two pictures already in the list, which gives 2 +
        // 9 = 11.
        stage(BackgroundEffect::Luminous)->ListInnerTargets(pictures);
        ASSERT_EQ(pictures.size(), 2 + kBlurTargets);
        const std::string name = std::to_string(c.screensDrawn) + " " + std::to_string(c.resultPriority.value_or(0));
        EXPECT_EQ(captures, c.drawn ? 1u : 0u) << name;
        for (const gfx::TexturePtr& picture : pictures)
            EXPECT_EQ(std::ranges::count(queue.held, picture), c.drawn ? 1 : 0) << name;
        // For a drawn set that is the capture and 11 pictures, 12 in all. The exact total rules
        // out further offers and repeated ones.
        EXPECT_EQ(queue.held.size(), c.drawn ? 1 + pictures.size() : 0u) << name;
    }
}

// The capture that a set offers ahead is the one that its effector draws into, and the effector offers the pictures
// of the stages that have one.
TEST_F(PostEffectStage, AnEffectorTakesTheCaptureOfferedForItAndOffersItsStagesPictures) {
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    PriorityRangePostEffector::OfferCapture();
    ASSERT_EQ(queue.held.size(), 1u);
    const auto stage = std::make_shared<ScriptedEffect>(true);
    // The chain may hold a null stage; it has no picture and is passed over.
    const PriorityRangePostEffector effector({40, 50}, {nullptr, stage});
    effector.OfferPictures();
    gfx::SetPreloadQueue(nullptr);
    EXPECT_EQ(effector.GetCaptureTexture()->GetTexture(), queue.held.front());
    // The order and the length both count: the capture first, then the one stage's picture, and no
    // second capture from the effector's construction.
    EXPECT_EQ(queue.held, (std::vector<gfx::TexturePtr>{queue.held.front(), stage->GetTexture()}));
}

TEST_F(PostEffectStage, ADrawnSetStandsInForItsRangeOnTheScreen) {
    BackgroundSet set;
    set.main.package = kNoBackgroundPackage;
    set.postEffects = {{.chain = {BackgroundEffect::ColorConversion}, .fromPriority = 40, .toPriority = 50}};
    const auto view = MakeGamePostEffectView(nullptr, set);
    const auto red = MakeRenderTargetVemTextureEx(8, 8);
    m_device->ColorFill(red->GetTexture(), std::nullopt, 0xFFC86432);
    QZ2D::CSprite sprite;
    // Priority 45 lies inside the range from 40 to 50, so the sprite is captured and reaches the
    // screen through the chain.
    sprite.CreateFromBitmapInfo(red->GetBitmapInfo(), 45);
    view->Process({Event::PostEffect{
        {.type = PostEffectType::ColorConversion, .text = "Percent", .value1 = 100, .value2 = 100}}});
    view->Update();
    const gfx::Image grey = Render();
    // Equal blue and green bytes stand for grey: the source has 0x32 and 0x64 there. The next
    // check makes sure that the colour changed at all.
    EXPECT_EQ(grey.At(4, 4) & 0xFF, (grey.At(4, 4) >> 8) & 0xFF);
    EXPECT_NE(grey.At(4, 4), 0xFFC86432u);

    // A reset makes the effects anew at rest, so that the picture passes unchanged.
    view->Process({Event::ChartReset{}});
    view->Update();
    EXPECT_EQ(Render().At(4, 4), 0xFFC86432u);
    sprite.Destroy();
}

// With the effects' first states drawn, as the game starts, a chart that sets an effect going builds no program in
// that frame: the software driver's code for it was built then. The device's state and targets are kept.
TEST_F(PostEffectStage, AnEffectSetGoingBuildsNoProgramOnceTheFirstStatesAreDrawn) {
    const gfx::TexturePtr target = m_device->GetRenderTarget(0).texture;
    // A copy of the state, since a reference to the device's own would be compared with itself
    // afterwards.
    const gfx::RenderState state = m_device->State();
    Graphics::DrawPostEffectsFirstStates(*m_device);
    EXPECT_EQ(m_device->GetRenderTarget(0).texture, target);
    EXPECT_EQ(m_device->State().blend, state.blend);
    EXPECT_EQ(m_device->State().samplers, state.samplers);
    EXPECT_EQ(m_device->State().pixelShader, state.pixelShader);

    BackgroundSet set;
    set.main.package = kNoBackgroundPackage;
    set.postEffects = {
        {.chain = {BackgroundEffect::ColorConversion, BackgroundEffect::RadicalBlur, BackgroundEffect::CrtMonitor},
         .fromPriority = 40,
         .toPriority = 50}};
    const auto view = MakeGamePostEffectView(nullptr, set);
    const auto red = MakeRenderTargetVemTextureEx(8, 8);
    m_device->ColorFill(red->GetTexture(), std::nullopt, 0xFFC86432);
    QZ2D::CSprite sprite;
    sprite.CreateFromBitmapInfo(red->GetBitmapInfo(), 45);
    // A frame with the effects at rest comes before the count, so that programs needed just to
    // show the sprite and the set are not charged to the events.
    view->Update();
    Render();
    const std::size_t before = m_device->ProgramsBuilt();
    for (const auto& [type, name] :
         {std::pair(PostEffectType::ColorConversion, "Mode"), std::pair(PostEffectType::ColorConversion, "Percent"),
          std::pair(PostEffectType::RadicalBlur, "Strength"), std::pair(PostEffectType::CrtMonitorEffect, "Active")})
        view->Process({Event::PostEffect{{.type = type, .text = name, .value1 = 4, .value2 = 4}}});
    // Equal start and end values put every effect to work in this one update, so a missing program
    // would have to be built in the very next frame.
    view->Update();
    const gfx::Image drawn = Render();
    // Needed for the count to mean anything: effects that stayed at rest would build no program
    // either.
    EXPECT_NE(drawn.At(4, 4), 0xFFC86432u) << "the effects drew";
    EXPECT_EQ(m_device->ProgramsBuilt(), before);
    sprite.Destroy();
}

// The first states are drawn before any play, whose crews' motions and effects' bursts come from the process's random
// numbers: drawing them takes none of those numbers, as made effects would (a monitor draws its first burst as it is
// made).
TEST_F(PostEffectStage, TheFirstStatesLeaveTheProcesssRandomNumbersAsTheyWere) {
    constexpr std::uint32_t kSeed = 2024;
    GetRandomEngine().Seed(kSeed);
    // The number that the seed yields first is noted and the engine is seeded again. If the
    // drawing took even one number, the final Next would give a later one.
    const std::uint32_t unmoved = GetRandomEngine().Next();
    GetRandomEngine().Seed(kSeed);
    const std::size_t before = m_device->ProgramsBuilt();
    Graphics::DrawPostEffectsFirstStates(*m_device);
    // Guards against an empty pass: with nothing drawn the random numbers would be untouched in
    // any case.
    ASSERT_GT(m_device->ProgramsBuilt(), before) << "the first states drew";
    EXPECT_EQ(GetRandomEngine().Next(), unmoved);
}

TEST_F(PostEffectStage, TheBrightnessOptionDarkensWhatLiesBelowTheOverlay) {
    const auto white = MakeRenderTargetVemTextureEx(8, 8);
    m_device->ColorFill(white->GetTexture(), std::nullopt, gfx::kWhite);
    QZ2D::CSprite below;
    below.CreateFromBitmapInfo(white->GetBitmapInfo(), 60);
    const auto brightness = MakeBrightnessControl();
    const zel::SteppedClock clock;
    // The order matters: the time has to pass before the delta is measured, and the delta has to
    // be measured before Update, which fades by it.
    const auto frame = [&](zel::Duration length) {
        zel::SleepFor(length);
        framework::MeasureFrameDelta();
        brightness->Update();
    };
    // A frame of no length sets the point from which the next delta is measured, and shows that
    // the overlay starts without darkening.
    frame(zel::Duration{});
    EXPECT_EQ(Render().At(4, 4), gfx::kWhite);

    // The fade goes by the time that the frame took, so that one long frame lands where many short ones would.
    brightness->Process({Event::BackgroundMask{GAMETYPES::BGMASKTYPE::Half}});
    // 50 ms is about three frames at 60 Hz, too short to finish. The exact shade is left open; it
    // must merely be neither the start nor the target.
    frame(std::chrono::milliseconds(50));
    const gfx::Color partWay = Render().At(4, 4);
    EXPECT_FALSE(test::IsNearColor(partWay, gfx::kWhite, 2) || test::IsNearColor(partWay, 0xFF7F7F7F, 2));
    frame(std::chrono::seconds(1));
    // Half is the level 12700, in hundredths of a colour step: 127, or 0x7F. The tolerance of 2
    // allows for rounding in the blend.
    EXPECT_TRUE(test::IsNearColor(Render().At(4, 4), 0xFF7F7F7F, 2));
    below.Destroy();
}

}  // namespace
}  // namespace Game
