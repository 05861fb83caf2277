#include <algorithm>
#include <array>

#include "host/gfx/rects.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "platform/graphics/render_targets.h"
#include "qz2d/effects/color_effects.h"
#include "qz2d/effects/crt_monitor_effect.h"
#include "qz2d/effects/hexagonal_blur.h"
#include "qz2d/effects/luminous_effect.h"
#include "qz2d/effects/noise_effect.h"
#include "tests/support/drawing.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/sandbox.h"

using namespace Graphics;
using test::ForwardingDevice;
using test::IsNearColor;

namespace {

class PostEffects : public test::DrawingTest {
protected:
    template <class Effect>
    std::shared_ptr<Effect> Make(std::initializer_list<std::pair<const char*, float>> parameters = {}) {
        auto effect = std::make_shared<Effect>(*m_device, kSize, kSize);
        for (const auto& [name, value] : parameters)
            effect->SetParameter(name, value);
        return effect;
    }

    gfx::TexturePtr Flat(gfx::Color color) {
        m_device->ColorFill(m_target, std::nullopt, color);
        return gfx::Texture::FromImage(Picture());
    }

    gfx::Image Through(const std::shared_ptr<SinglePassEffect>& effect, const gfx::TexturePtr& source) {
        EXPECT_TRUE(effect->GetPostEffect()->Render(source));
        return m_device->ReadBack(effect->GetTexture());
    }

    /// The glow laid within that part of a picture of the field's ground.
    gfx::Image Laid(Game::HexagonalBlurEffectMultiStage& glow, const gfx::Rect& part) {
        if (!m_field)
            m_field = PlayVideo::Direct3DUtils::CreateRenderTargetTexture(kFieldSize, kFieldSize);
        m_device->ColorFill(m_field, std::nullopt, kGround);
        const gfx::StateGuard saved(*m_device);
        m_device->SetRenderTarget(0, m_field);
        m_device->State().scissor = {true, part};
        glow.Draw({});
        return m_device->ReadBack(m_field);
    }

    static std::shared_ptr<Game::HexagonalBlurEffectMultiStage> MakeGlow(gfx::Device& device, float strength) {
        auto glow = Game::MakeHexagonalBlurEffectMultiStage(device, kFieldSize, kFieldSize, kFieldGlowStages);
        glow->SetParameter("BlurStrength", strength);
        return glow;
    }

    /// A field transparent but for those parts, where the alpha, a blur's radius, runs from faint to whole.
    static gfx::Image FieldLitAt(std::span<const gfx::Rect> parts) {
        gfx::Image field(kFieldSize, kFieldSize, gfx::kTransparent);
        for (const gfx::Rect& part : parts) {
            const gfx::Image ink = test::PatternImage(part.Width(), part.Height());
            for (int y = 0; y < ink.height; ++y)
                for (int x = 0; x < ink.width; ++x)
                    field.At(part.left + x, part.top + y) = (ink.At(x, y) & 0xFFFFFF) | ((0x20 + x * 0x11) & 0xFF)
                                                                                            << 24;
        }
        return field;
    }

    static int Differing(const gfx::Image& actual, const gfx::Image& expected, const gfx::Rect& part) {
        int differing = 0;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                differing += actual.At(x, y) != expected.At(x, y);
        return differing;
    }

    static constexpr int kFieldSize = 512;
    static constexpr int kFieldGlowStages = 3;
    static constexpr gfx::Color kGround = 0xFF204060;
    const gfx::Image pattern = test::PatternImage(kSize, kSize);
    gfx::TexturePtr m_field;
};

/// No pixel shader compiles there.
class DeviceWithoutPixelShaders final : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;

    gfx::PixelShaderPtr CreatePixelShader(std::string_view name, std::string_view, std::string* errors) override {
        return ForwardingDevice::CreatePixelShader(name, "void main() { no " + std::string(name) + " here }", errors);
    }
};

/// Counts the draws that read a texture that they draw into, which a graphics card does not define, and those that
/// filter a second texture otherwise than their first.
class DeviceThatCountsDrawsIntoWhatTheyRead final : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;

    void DrawVertices(gfx::Primitive primitive, const gfx::VertexLayout& layout, std::span<const std::byte> vertices,
                      std::optional<std::span<const std::uint16_t>> indices) override {
        for (int target = 0; target < gfx::kRenderTargetCount; ++target) {
            const gfx::TexturePtr& drawn = GetRenderTarget(target).texture;
            readingDrawn += drawn && std::ranges::find(State().textures, drawn) != State().textures.end();
        }
        for (std::size_t sampler = 1; sampler < State().textures.size(); ++sampler)
            filteredApart += State().textures[sampler] && State().samplers[sampler] != State().samplers[0];
        ForwardingDevice::DrawVertices(primitive, layout, vertices, indices);
    }

    int readingDrawn = 0;
    int filteredApart = 0;
};

/// Counts the passes that a software rasteriser makes of what is drawn: one more wherever the targets that a draw,
/// clear or fill writes are others than the last one's; and the clears and fills of a part of a target, which its
/// driver draws as quads where it clears a whole target as it opens the pass.
class PassCountingDevice final : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;

    void Clear(const gfx::ClearValues& values) override {
        Note(GetRenderTarget(0), GetRenderTarget(1));
        const gfx::Rect whole = GetRenderTarget(0).Bounds();
        partsCleared += State().scissor.enabled && !State().scissor.rect.Contains(whole);
        ForwardingDevice::Clear(values);
    }
    void DrawVertices(gfx::Primitive primitive, const gfx::VertexLayout& layout, std::span<const std::byte> vertices,
                      std::optional<std::span<const std::uint16_t>> indices) override {
        Note(GetRenderTarget(0), GetRenderTarget(1));
        ForwardingDevice::DrawVertices(primitive, layout, vertices, indices);
    }
    bool ColorFill(const gfx::Surface& surface, const std::optional<gfx::Rect>& rect, gfx::Color color) override {
        Note(surface, {});
        partsCleared += rect && !rect->Contains(surface.Bounds());
        return ForwardingDevice::ColorFill(surface, rect, color);
    }

    int passes = 0;
    int partsCleared = 0;

private:
    void Note(const gfx::Surface& first, const gfx::Surface& second) {
        if (first == m_first && second == m_second)
            return;
        ++passes;
        m_first = first;
        m_second = second;
    }

    gfx::Surface m_first, m_second;
};

}  // namespace

TEST_F(PostEffects, ColourConversionsFollowTheirFormulas) {
    const struct {
        float mode, strength;
        gfx::Color expected;
    } cases[] = {
        {-3, 150, 0xFF7C7C7C}, {1, 100, 0xFFA59372}, {2.9f, 100, 0xFF379BCD},
        {2, 50, 0xFF7F7F7F},   {3, 100, 0xFFCD6937}, {7, 120, 0xFF32C864},
    };
    for (const auto& c : cases) {
        const auto effect = Make<ColorConversion>({{"Mode", c.mode}, {"Percent", c.strength}});
        EXPECT_TRUE(IsNearColor(Through(effect, Flat(0xFFC86432)).At(3, 3), c.expected)) << c.mode;
    }
}

TEST_F(PostEffects, AnInactiveEffectDrawsNothing) {
    const std::shared_ptr<SinglePassEffect> effects[] = {
        Make<ChromaticAberration>({{"strength", 1}}), Make<ColorConversion>({{"Strength", -1}}), Make<RadicalBlur>(),
        Make<CrtMonitorEffect>({{"Active", 0.7f}}), Make<NoiseEffect>({{"WholeNoiseStrength", 65536}})};
    for (const auto& effect : effects) {
        effect->Update(0.016f);
        EXPECT_FALSE(effect->Render(Flat(gfx::kWhite)));
        EXPECT_EQ(m_device->ReadBack(effect->GetTexture()).At(8, 8), gfx::kTransparent);
    }
}

TEST_F(PostEffects, AnEffectWhoseShaderFailsIsInactiveAndSaysSoOnce) {
    DeviceWithoutPixelShaders device(*m_device);
    const test::LogCapture log;
    const auto make = [&]<class Effect>(std::pair<const char*, float> parameter) {
        auto effect = std::make_shared<Effect>(device, kSize, kSize);
        effect->SetParameter(parameter.first, parameter.second);
        return std::shared_ptr<IPostEffectController>(effect);
    };
    const struct {
        std::shared_ptr<IPostEffectController> effect;
        const char* shader;
    } cases[] = {
        {make.operator()<ChromaticAberration>({"Strength", 0.5f}), "ChromaticAberration"},
        {make.operator()<ColorConversion>({"Percent", 100}), "ColorConversion0"},
        {make.operator()<RadicalBlur>({"Strength", 1}), "RadicalBlur"},
        {make.operator()<CrtMonitorEffect>({"Active", 1}), "CrtMonitorEffect"},
        {make.operator()<NoiseEffect>({"WholeNoiseShift", 64}), "NoiseEffect"},
        {make.operator()<LuminousEffect>({"RenderStrengthAdd", 0.5f}), "HexagonalBlurFirstPass"},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<IPostEffect> effect = c.effect->GetPostEffect();
        effect->Update(0.016f);
        EXPECT_FALSE(effect->Render(Flat(gfx::kWhite))) << c.shader;
        EXPECT_EQ(m_device->ReadBack(effect->GetTexture()).At(8, 8), gfx::kTransparent) << c.shader;
        EXPECT_GE(log.Count("\"" + std::string(c.shader) + "\" does not compile"), 1) << c.shader;
    }
    EXPECT_EQ(log.Count("\"ChromaticAberration\" does not compile"), 1);
}

TEST_F(PostEffects, AberrationAndRadialBlurPullTowardsTheCentre) {
    const auto source = gfx::Texture::FromImage(pattern);
    const gfx::Image split = Through(Make<ChromaticAberration>({{"Strength", 0.5f}}), source);
    EXPECT_EQ(split.At(0, 0) & 0xFF0000, split.At(15, 3) & 0xFF0000);
    EXPECT_EQ(split.At(0, 0) & 0xFFFF, (pattern.At(4, 4) & 0xFF00) | (pattern.At(0, 0) & 0xFF));

    const gfx::Image blurred = Through(Make<RadicalBlur>({{"Strength", 1}}), source);
    EXPECT_EQ(blurred.At(8, 8), pattern.At(8, 8));
    EXPECT_NE(blurred.At(0, 0), pattern.At(0, 0));
}

TEST_F(PostEffects, TheMonitorIsOpaqueBlackOutsideItsBentScreen) {
    const auto monitor = Make<CrtMonitorEffect>({{"Active", -0.5f}});
    monitor->Update(0.016f);
    const gfx::Image picture = Through(monitor, Flat(gfx::kTransparent));
    EXPECT_EQ(picture.At(0, 0), gfx::kBlack);
    EXPECT_EQ(picture.At(8, 8), gfx::kTransparent);
}

TEST_F(PostEffects, NoiseLeavesItsMaskClean) {
    const auto noise =
        Make<NoiseEffect>({{"WholeNoiseShift", 64}, {"StartMaskRegion", 0.25f}, {"EndMaskRegion", 0.5f}});
    const gfx::Image masked = Through(noise, gfx::Texture::FromImage(pattern));
    for (int y = 0; y < kSize; ++y)
        EXPECT_EQ(masked.At(9, y), pattern.At(y >= 4 && y < 8 ? 9 : 5, y)) << y;
    noise->SetMaskRegion(0.5f, 0.25f);
    EXPECT_EQ(Through(noise, gfx::Texture::FromImage(pattern)).At(9, 5), pattern.At(5, 5));
}

TEST_F(PostEffects, AGlowLightsUpOnlyWhereThePictureIs) {
    Flat(gfx::kTransparent);
    m_device->ColorFill(m_target, gfx::Rect{0, 0, kSize / 2, kSize}, 0xFF400000);
    const auto glow = Game::MakeHexagonalBlurEffectMultiStage(*m_device, kSize, kSize, 1);
    glow->Apply(gfx::Texture::FromImage(Picture()));

    // The second pass takes half of one blur and half of the sum of two, in the last stage, at half the size, which
    // the glow stretches over the whole.
    ASSERT_EQ(glow->GetTexture()->Width(), kSize / 2);
    EXPECT_TRUE(IsNearColor(m_device->ReadBack(glow->GetTexture()).At(0, 4), 0xFF600000));
    Flat(gfx::kBlack);
    glow->Draw("0.5");
    EXPECT_TRUE(IsNearColor(Pixel(1, 8), 0xFF480000));
    EXPECT_EQ(Pixel(15, 8), gfx::kBlack);
}

TEST_F(PostEffects, AGlowBlurredInPartsIsTheWholeGlowThereAndLeavesTheRest) {
    constexpr int kSourceSize = 256;
    constexpr int kStages = 2;
    const gfx::TexturePtr source = gfx::Texture::FromImage(test::PatternImage(kSourceSize, kSourceSize));
    const auto whole = Game::MakeHexagonalBlurEffectMultiStage(*m_device, kSourceSize, kSourceSize, kStages);
    whole->Apply(source);
    const gfx::Image expected = m_device->ReadBack(whole->GetTexture());

    // A band along the top and a block in the middle, of the quarter-size result, as a backdrop shows them.
    const std::array parts{gfx::Rect{10, -1, 50, 9}, gfx::Rect{24, 30, 40, 38}};
    DeviceThatCountsDrawsIntoWhatTheyRead device(*m_device);
    const auto parted = Game::MakeHexagonalBlurEffectMultiStage(device, kSourceSize, kSourceSize, kStages);
    parted->Apply(source, parts);
    EXPECT_EQ(device.readingDrawn, 0);
    EXPECT_EQ(device.filteredApart, 0) << "the second pass reads both halves of the first's alike";
    EXPECT_FALSE(m_device->GetRenderTarget(1)) << "a later draw would write into the blur's texture too";
    const gfx::Image blurred = m_device->ReadBack(parted->GetTexture());
    ASSERT_EQ(blurred.width, kSourceSize >> kStages);
    int differing = 0;
    for (const gfx::Rect& part : parts) {
        for (int y = std::max(part.top, 0); y < part.bottom; ++y)
            for (int x = std::max(part.left, 0); x < part.right; ++x)
                differing += blurred.At(x, y) != expected.At(x, y);
    }
    EXPECT_EQ(differing, 0);
    for (const auto& [x, y] : {std::pair{0, 63}, {63, 20}, {5, 30}})
        EXPECT_EQ(blurred.At(x, y), gfx::kTransparent) << x << "," << y;
}

/// A glow blurred in parts in every frame gives its stages' parts no storage after the first: only the graphics
/// driver's calls, which count apart, may allocate.
TEST_F(PostEffects, AGlowBlurredInPartsAgainAllocatesNothing) {
    constexpr int kSourceSize = 256;
    constexpr int kStages = 3;
    const gfx::TexturePtr source = gfx::Texture::FromImage(test::PatternImage(kSourceSize, kSourceSize));
    const auto glow = Game::MakeHexagonalBlurEffectMultiStage(*m_device, kSourceSize, kSourceSize, kStages);
    const std::array parts{gfx::Rect{4, 2, 20, 12}, gfx::Rect{10, 20, 30, 30}};
    glow->Apply(source, parts);
    glow->ApplyWithin(source, {37, 50, 101, 90}, {60, 60, 70, 70});

    constexpr std::string_view kCountedAs = "blur in parts";
    ASSERT_TRUE(zel::AreAllocationsCounted());
    const zel::CountingName counted(kCountedAs);
    const std::int64_t before = zel::CountedAllocations(kCountedAs);
    {
        const zel::AllocationsCountedAs frame(counted);
        glow->Apply(source, parts);
        // Only near a small lit part, the stages are made black elsewhere.
        glow->ApplyWithin(source, {0, 0, kSourceSize, kSourceSize}, {60, 60, 70, 70});
    }
    EXPECT_EQ(zel::CountedAllocations(kCountedAs) - before, 0);
}

// A glow's draws made ahead, as a play that will glow starts, touch nothing of the device's or the glow's own: its
// state, its targets and what they hold, and the stages' textures, which its first blur then makes as before.
TEST_F(PostEffects, AGlowsDrawsMadeAheadLeaveTheDeviceAndTheGlowAsTheyWere) {
    const gfx::TexturePtr source = gfx::Texture::FromImage(pattern);
    const auto glow = MakeGlow(*m_device, 1);
    const auto fresh = MakeGlow(*m_device, 1);
    m_device->ColorFill(m_target, std::nullopt, kGround);
    const gfx::DepthStencilPtr depthStencil = gfx::DepthStencil::Create(kSize, kSize);
    m_device->SetDepthStencil(depthStencil);
    State().scissor = {true, {2, 3, 9, 12}};
    const gfx::ScissorState scissor = State().scissor;

    glow->PrepareDraws();
    EXPECT_EQ(m_device->GetRenderTarget(0).texture, m_target);
    EXPECT_EQ(m_device->GetDepthStencil(), depthStencil);
    EXPECT_EQ(State().scissor, scissor);
    EXPECT_EQ(Picture(), gfx::Image(kSize, kSize, kGround));

    const gfx::Rect lit{4, 4, 12, 12};
    glow->ApplyWithin(source, {0, 0, kFieldSize, kFieldSize}, lit);
    fresh->ApplyWithin(source, {0, 0, kFieldSize, kFieldSize}, lit);
    EXPECT_EQ(Laid(*glow, {0, 0, kFieldSize, kFieldSize}), Laid(*fresh, {0, 0, kFieldSize, kFieldSize}));
}

TEST_F(PostEffects, AGlowBlurredWithinWhatItShowsLaysTheWholeGlowThere) {
    // Off the last stage's texels on every side, so that the rounding outwards is tried.
    constexpr gfx::Rect kShown{37, 50, 101, 90};
    const gfx::TexturePtr source = gfx::Texture::FromImage(test::PatternImage(kFieldSize, kFieldSize));
    // The taps of a stronger blur reach farther.
    for (const float strength : {1.0f, 6.0f}) {
        const auto whole = MakeGlow(*m_device, strength);
        whole->Apply(source);
        const gfx::Image expected = Laid(*whole, kShown);

        // Blurred from another picture first, the glow keeps that picture's blur where it was not asked for.
        const auto within = MakeGlow(*m_device, strength);
        const gfx::TexturePtr before = gfx::Texture::FromImage(gfx::Image(kFieldSize, kFieldSize, 0x80FFFFFF));
        within->Apply(before);
        const gfx::Color far = m_device->ReadBack(within->GetTexture()).At(2, 28);
        EXPECT_EQ(within->ApplyWithin(source, kShown, source->Bounds()), kShown) << strength;
        EXPECT_EQ(Differing(Laid(*within, kShown), expected, kShown), 0) << strength;
        EXPECT_NE(expected.At(kShown.left, kShown.top), kGround) << strength;
        EXPECT_EQ(m_device->ReadBack(within->GetTexture()).At(2, 28), far) << strength;
        EXPECT_NE(m_device->ReadBack(whole->GetTexture()).At(2, 28), far) << strength;
    }
}

TEST_F(PostEffects, AGlowOfASmallLitPartIsBlurredAndLaidOnlyNearItAsTheWholeGlowIs) {
    // What glows, on a field transparent elsewhere: its alpha, the blur's radius, runs from faint to whole.
    constexpr gfx::Rect kLit{238, 241, 251, 247};
    constexpr gfx::Rect kShown{0, 0, kFieldSize, kFieldSize};
    const gfx::TexturePtr source = gfx::Texture::FromImage(FieldLitAt(std::array{kLit}));
    for (const float strength : {1.0f, 3.0f}) {
        const auto whole = MakeGlow(*m_device, strength);
        whole->Apply(source);
        const gfx::Image expected = Laid(*whole, kShown);
        EXPECT_GT(Differing(expected, gfx::Image(kFieldSize, kFieldSize, kGround), kShown),
                  4 * kLit.Width() * kLit.Height())
            << strength;

        const auto within = MakeGlow(*m_device, strength);
        within->Apply(gfx::Texture::FromImage(gfx::Image(kFieldSize, kFieldSize, 0x80FFFFFF)));
        const gfx::Rect changed = within->ApplyWithin(source, kShown, kLit);
        // Laid only where it changes the picture, it lays the whole glow: elsewhere the whole glow changes nothing.
        EXPECT_EQ(Differing(Laid(*within, changed), expected, kShown), 0) << strength;
        EXPECT_TRUE(changed.left > 0 && changed.top > 0 && changed.right < kFieldSize && changed.bottom < kFieldSize)
            << strength;
    }
}

TEST_F(PostEffects, AGlowOfLitPartsApartIsBlurredOnlyNearThemAsTheWholeGlowIs) {
    // Two small parts far apart, and between them a box that is all black; one of them at the field's edge.
    constexpr std::array kParts{gfx::Rect{40, 37, 51, 45}, gfx::Rect{400, 430, 412, 512}};
    constexpr gfx::Rect kBox{40, 37, 412, 512};
    constexpr gfx::Rect kShown{0, 0, kFieldSize, kFieldSize};
    const gfx::TexturePtr source = gfx::Texture::FromImage(FieldLitAt(kParts));
    for (const float strength : {1.0f, 3.0f}) {
        const auto whole = MakeGlow(*m_device, strength);
        whole->Apply(source);
        const gfx::Image expected = Laid(*whole, kShown);

        const auto within = MakeGlow(*m_device, strength);
        within->Apply(gfx::Texture::FromImage(gfx::Image(kFieldSize, kFieldSize, 0x80FFFFFF)));
        const gfx::Rect changed = within->ApplyWithin(source, kShown, kBox, kParts);
        EXPECT_EQ(Differing(Laid(*within, changed), expected, kShown), 0) << strength;
    }
}

// Shown in part, the stages of a glow of parts apart make black what their passes do not draw between the parts. The
// first passes' targets and the results that only the next stage reads are cleared whole, which a software driver
// does as it opens their pass, where it draws a quad for a part; here the last stage's result, which keeps what it
// held outside the part and so would be made black in part alone, is drawn all over its part.
TEST_F(PostEffects, AGlowShownInPartClearsNoPartOfAStage) {
    constexpr std::array kParts{gfx::Rect{40, 37, 51, 45}, gfx::Rect{200, 210, 212, 220}};
    constexpr gfx::Rect kShown{20, 20, 260, 260};
    const gfx::TexturePtr source = gfx::Texture::FromImage(FieldLitAt(kParts));
    PassCountingDevice counting(*m_device);
    MakeGlow(counting, 1.0f)->ApplyWithin(source, kShown, gfx::Union(kParts[0], kParts[1]), kParts);
    EXPECT_EQ(counting.partsCleared, 0);
}

/// Each stage of a glow blurred near a small lit part makes black what its first pass does not draw in the pass that
/// draws its two targets, and what its second pass does not draw in the one that draws the result: two passes a stage.
TEST_F(PostEffects, AGlowOfASmallLitPartTakesTwoPassesAStage) {
    constexpr gfx::Rect kLit{238, 241, 251, 247};
    // The same within two lit parts apart, which each pass draws in turn.
    constexpr std::array kParts{gfx::Rect{238, 241, 245, 247}, gfx::Rect{300, 20, 310, 30}};
    const gfx::TexturePtr source = gfx::Texture::FromImage(test::PatternImage(kFieldSize, kFieldSize));
    for (const std::span<const gfx::Rect> parts : {std::span<const gfx::Rect>{}, std::span<const gfx::Rect>(kParts)}) {
        PassCountingDevice counting(*m_device);
        const auto glow = MakeGlow(counting, 1.0f);
        const gfx::Rect lit = parts.empty() ? kLit : gfx::Union(kParts[0], kParts[1]);
        glow->ApplyWithin(source, {0, 0, kFieldSize, kFieldSize}, lit, parts);
        counting.passes = 0;
        glow->ApplyWithin(source, {0, 0, kFieldSize, kFieldSize}, lit, parts);
        EXPECT_EQ(counting.passes, 2 * kFieldGlowStages) << parts.size();
    }
}

TEST_F(PostEffects, TheGlowWorksOnlyWithAStrength) {
    const auto glow = std::make_shared<LuminousEffect>(*m_device, kSize, kSize);
    glow->SetParameter("RenderStrengthAdd", -2);
    glow->SetParameter("BlurStrength", 0.5f);
    EXPECT_EQ(glow->GetRenderStrengthAdd(), 0);
    EXPECT_FALSE(glow->GetPostEffect()->Render(Flat(gfx::kWhite)));
    EXPECT_EQ(m_device->ReadBack(glow->GetTexture()).At(8, 8), gfx::kTransparent);

    glow->SetParameter("RenderStrengthAdd", 0.5f);
    const gfx::TexturePtr source = gfx::Texture::FromImage(pattern);
    EXPECT_TRUE(glow->Render(source));
    const gfx::Image lit = m_device->ReadBack(glow->GetTexture());
    // The picture stays beneath its glow.
    glow->SetParameter("RenderStrengthAdd", 0.001f);
    EXPECT_TRUE(glow->Render(source));
    const gfx::Image faint = m_device->ReadBack(glow->GetTexture());
    for (const auto& [x, y] : {std::pair{8, 8}, {3, 11}})
        EXPECT_TRUE(IsNearColor(faint.At(x, y), pattern.At(x, y), 8)) << x << "," << y;
    EXPECT_EQ(lit.At(8, 8) >> 24, 0xFFu);
}
