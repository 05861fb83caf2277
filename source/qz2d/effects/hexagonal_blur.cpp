#include "qz2d/effects/hexagonal_blur.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "host/gfx/rects.h"
#include "platform/graphics/render_targets.h"
#include "qz2d/effects/post_effect.h"

namespace Game {
namespace {

using namespace PlayVideo::Direct3DUtils;
using gfx::Blend;
using gfx::BlendOp;

constexpr float kDefaultFirstFactor = 0.375f;
constexpr float kDefaultSecondFactor = 0.25f;
constexpr gfx::Color kPlainFirstGrey = 0xFF606060;
constexpr gfx::Color kPlainSecondGrey = 0xFF404040;
/// The farthest tap of a blur step lies this many strides from the pixel.
constexpr float kFarthestTap = 3.5f;
/// Texels beyond a tap that its filtering reads, and one for the rounding to the next stage's texels.
constexpr int kTapFootprint = 2;
/// Texels beyond a pixel's own that the last stage's texture, stretched with a smooth filter, gives it.
constexpr int kStretchFootprint = 1;
/// The parts of a stage that a blur in parts holds room for from the start, more than `ApplyWithin` gives: a blur
/// given more makes room for them once.
constexpr std::size_t kPartsHeld = 4;

constexpr gfx::SamplerState kSampler = {.minFilter = gfx::Filter::Anisotropic,
                                        .magFilter = gfx::Filter::Linear,
                                        .mipFilter = gfx::Filter::Anisotropic,
                                        .addressU = gfx::Address::Clamp,
                                        .addressV = gfx::Address::Clamp,
                                        .maxAnisotropy = 16};

const std::string kBlurStep = R"(
const vec2 kDown = vec2(0.0, 1.0);
const vec2 kUpRight = vec2(0.8660254, -0.5);
const vec2 kUpLeft = vec2(-0.8660254, -0.5);
vec3 Blur(sampler2D picture, vec2 direction, float radius) {
    vec2 stride = radius * pc[2].xy * direction;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        vec4 color = texture(picture, vTexCoord + stride * (float(i) + 0.5));
        sum += color * color.a;
    }
    return sum.a > 0.0 ? sum.rgb / sum.a * radius : vec3(0.0);
})";

const std::string kFirstPass = kBlurStep + R"(
void main() {
    float radius = texture(s0, vTexCoord).a;
    vec3 vertical = Blur(s0, kDown, radius);
    oColor = vec4(vertical, radius);
    oColor1 = vec4(vertical + Blur(s0, kUpRight, radius), radius);
})";

const std::string kSecondPass = kBlurStep + R"(
void main() {
    vec3 sum = Blur(s0, kUpRight, texture(s0, vTexCoord).a) + Blur(s1, kUpLeft, texture(s1, vTexCoord).a);
    oColor = vec4(sum * 0.5, 1.0);
})";

/// Draws over that part of the target only.
void Fill(gfx::Device& device, const gfx::TexturePtr& target, const gfx::TexturePtr& source, const gfx::Rect& part) {
    if (part.IsEmpty())
        return;
    device.SetRenderTarget(0, target);
    device.State().scissor = {.enabled = part != target->Bounds(), .rect = part};
    DrawScreenQuad(device, source, 0, target->Width(), target->Height());
}

gfx::Rect Widened(const gfx::Rect& part, int across, int down, const gfx::Rect& bounds) {
    return gfx::Intersection({part.left - across, part.top - down, part.right + across, part.bottom + down}, bounds);
}

/// The same part of a texture of another size, rounded outwards.
gfx::Rect Scaled(const gfx::Rect& part, const gfx::Rect& from, int width, int height) {
    const float across = static_cast<float>(width) / static_cast<float>(from.Width());
    const float down = static_cast<float>(height) / static_cast<float>(from.Height());
    const auto floor = [](int at, float scale) { return static_cast<int>(std::floor(static_cast<float>(at) * scale)); };
    const auto ceil = [](int at, float scale) { return static_cast<int>(std::ceil(static_cast<float>(at) * scale)); };
    return gfx::Intersection(
        {floor(part.left, across), floor(part.top, down), ceil(part.right, across), ceil(part.bottom, down)},
        {0, 0, width, height});
}

/// First keeps the brighter of glow and picture, then adds more of the glow, stretched over `size` pixels.
void DrawGlow(gfx::Device& device, const gfx::TexturePtr& glow, QZ2D::Size size, gfx::BlendFunction alpha,
              gfx::Color first, gfx::Color second) {
    if (!glow)
        return;
    const gfx::StateGuard saved(device);
    if (glow->Width() != size.width || glow->Height() != size.height)
        device.State().samplers[0] = kSampler;
    for (const auto& [op, grey] : {std::pair(BlendOp::Max, first), std::pair(BlendOp::Add, second)}) {
        device.State().blend = {true, true, {op, Blend::SrcAlpha, Blend::One}, alpha};
        DrawScreenQuad(device, glow, 0, size.width, size.height, grey);
    }
}

gfx::Color ParseGrey(std::string_view text, float factor) {
    std::from_chars(text.data(), text.data() + text.size(), factor);
    return gfx::kBlack | (Graphics::ToInteger(factor * 255) & 0xFF) * 0x010101;
}

}  // namespace

HexagonalBlurEffect::HexagonalBlurEffect(gfx::Device& device, int width, int height)
    : m_device(device),
      m_firstPass(Graphics::GetSharedPixelShader(device, "HexagonalBlurFirstPass", kFirstPass)),
      m_secondPass(Graphics::GetSharedPixelShader(device, "HexagonalBlurSecondPass", kSecondPass)),
      m_vertical(CreateRenderTargetTexture(width, height)),
      m_diagonal(CreateRenderTargetTexture(width, height)),
      m_result(CreateRenderTargetTexture(width, height)) {
    // A blur is first applied in the middle of a scene, which must not stop to build its passes.
    gfx::RenderState applied;
    applied.pixelConstants[Graphics::kEffectRegister] = Reach(width, height);
    gfx::PrepareDrawsFrom<gfx::ScreenTexturedVertex>(m_device, applied, {m_firstPass, m_secondPass});
}

void HexagonalBlurEffect::PrepareTargets() {
    for (const gfx::TexturePtr& target : {m_vertical, m_diagonal, m_result})
        m_device.PrepareTexture(target);
}

void HexagonalBlurEffect::ListTargets(std::vector<gfx::TexturePtr>& targets) const {
    targets.insert(targets.end(), {m_vertical, m_diagonal, m_result});
}

gfx::Vec4 HexagonalBlurEffect::Reach(int width, int height) const {
    return {m_strengthX / static_cast<float>(width), m_strengthY / static_cast<float>(height)};
}

void HexagonalBlurEffect::SetParameter(std::string_view name, float value) {
    if (name == "BlurStrengthX" || name == "BlurStrength")
        m_strengthX = value;
    if (name == "BlurStrengthY" || name == "BlurStrength")
        m_strengthY = value;
}

void HexagonalBlurEffect::Apply(const gfx::TexturePtr& source) {
    if (m_result)
        Apply(source, std::array{m_result->Bounds()});
}

void HexagonalBlurEffect::Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts) {
    if (source)
        Apply(source, parts, {source->Bounds()});
}

LitPart HexagonalBlurEffect::Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts, const LitPart& lit,
                                   Rest rest) {
    if (!source || !m_firstPass || !m_secondPass || !m_vertical || !m_diagonal || !m_result)
        return {};
    const auto keeper = PushRenderTarget(m_device, m_vertical);
    gfx::RenderState& state = m_device.State() = {};
    state.samplers[0] = state.samplers[1] = kSampler;
    state.pixelConstants[Graphics::kEffectRegister] = Reach(source->Width(), source->Height());
    const gfx::Rect bounds = m_result->Bounds();
    const int across = Margin(m_strengthX, source->Width(), m_result->Width());
    const int down = Margin(m_strengthY, source->Height(), m_result->Height());
    // Where the source is transparent, a pixel's radius is 0 and both passes give black whatever lies near it; where
    // it is opaque black, a pass gives black wherever its taps read only black.
    const auto firstOf = [&](const gfx::Rect& box) {
        return Widened(Scaled(box, source->Bounds(), m_result->Width(), m_result->Height()),
                       lit.opaque ? across + kTapFootprint : kTapFootprint,
                       lit.opaque ? down + kTapFootprint : kTapFootprint, bounds);
    };
    const auto secondOf = [&](const gfx::Rect& box) {
        const gfx::Rect first = firstOf(box);
        return lit.opaque ? Widened(first, across, down, bounds) : first;
    };
    const std::span<const gfx::Rect> litParts = lit.parts.empty() ? std::span(&lit.box, 1) : lit.parts;
    const auto within = [&](const auto& litOf, const gfx::Rect& part) {
        return std::ranges::any_of(litParts, [&](const gfx::Rect& box) { return litOf(box).Contains(part); });
    };
    const gfx::Color firstDark = lit.opaque ? gfx::kBlack : gfx::kTransparent;
    for (const gfx::Rect& part : parts) {
        const gfx::Rect blurred = gfx::Intersection(part, bounds);
        if (blurred.IsEmpty())
            continue;
        const gfx::Rect read = Widened(blurred, across, down, bounds);
        // Both of the first pass's targets at once, as it draws into them: a software rasteriser then clears and
        // draws them in one pass.
        m_device.SetRenderTarget(0, m_vertical);
        m_device.SetRenderTarget(1, m_diagonal);
        // A software driver clears a whole target as a mark of the pass that it opens, and a part of one as a quad
        // drawn through its whole pipeline: the first pass's targets, which nothing reads beyond what the second pass
        // reads of them, are cleared whole.
        if (!within(firstOf, read)) {
            state.scissor = {};
            m_device.Clear({.color = firstDark});
        }
        state.pixelShader = m_firstPass;
        state.textures[1] = nullptr;
        for (const gfx::Rect& box : litParts)
            Fill(m_device, m_vertical, source, gfx::Intersection(read, firstOf(box)));

        if (!within(secondOf, blurred))
            m_device.ColorFill(m_result, rest == Rest::Kept ? std::optional(blurred) : std::nullopt, gfx::kBlack);
        m_device.SetRenderTarget(1, {});
        state.pixelShader = m_secondPass;
        state.textures[1] = m_diagonal;
        for (const gfx::Rect& box : litParts)
            Fill(m_device, m_result, m_vertical, gfx::Intersection(blurred, secondOf(box)));
    }
    return {secondOf(lit.box), true};
}

int HexagonalBlurEffect::Margin(float strength, int sourceSize, int size) {
    // Both passes reach as far in texture coordinates, the first pass's source's texels times the strength; the
    // second reads textures of the result's size.
    const float texels = kFarthestTap * std::abs(strength) * static_cast<float>(size) / static_cast<float>(sourceSize);
    return static_cast<int>(std::ceil(texels)) + kTapFootprint;
}

void HexagonalBlurEffect::PartsRead(std::span<const gfx::Rect> parts, int sourceWidth, int sourceHeight,
                                    std::vector<gfx::Rect>& read) const {
    read.clear();
    if (!m_result)
        return;
    // Two passes, each reaching as far.
    const int across = 2 * Margin(m_strengthX, sourceWidth, m_result->Width());
    const int down = 2 * Margin(m_strengthY, sourceHeight, m_result->Height());
    for (const gfx::Rect& part : parts)
        read.push_back(
            Scaled(Widened(part, across, down, m_result->Bounds()), m_result->Bounds(), sourceWidth, sourceHeight));
}

void HexagonalBlurEffect::Draw(std::string_view) {
    if (m_result)
        DrawGlow(m_device, m_result, {m_result->Width(), m_result->Height()}, {BlendOp::Max, Blend::One, Blend::One},
                 kPlainFirstGrey, kPlainSecondGrey);
}

HexagonalBlurEffectMultiStage::HexagonalBlurEffectMultiStage(gfx::Device& device, int width, int height, int stageCount)
    : m_device(device), m_size{width, height}, m_made(static_cast<std::size_t>(std::max(stageCount, 0))) {
    for (int stage = 1; stage <= stageCount; ++stage)
        m_stages.emplace_back(device, std::max(width >> stage, 1), std::max(height >> stage, 1));
    for (std::vector<gfx::Rect>& parts : m_made)
        parts.reserve(kPartsHeld);
}

void HexagonalBlurEffectMultiStage::SetParameter(std::string_view name, float value) {
    for (HexagonalBlurEffect& stage : m_stages)
        stage.SetParameter(name, value);
}

void HexagonalBlurEffectMultiStage::PrepareTargets() {
    for (HexagonalBlurEffect& stage : m_stages)
        stage.PrepareTargets();
}

void HexagonalBlurEffectMultiStage::PrepareDraws() {
    // Sides that are not powers of two at every stage, as a screen's are; the driver's code differs for those.
    constexpr int kWidth = 160;
    constexpr int kHeight = 288;
    constexpr gfx::Rect kLit{64, 96, 96, 192};
    // Far enough from the rest that each stage blurs only round it, and so clears only round it too.
    constexpr gfx::Rect kCorner{0, 0, 8, 8};
    HexagonalBlurEffectMultiStage blur(m_device, kWidth, kHeight, static_cast<int>(m_stages.size()));
    const gfx::TexturePtr source = CreateRenderTargetTexture(kWidth, kHeight);
    if (!source || !blur.HasShaders())
        return;
    const gfx::StateGuard saved(m_device);
    blur.ApplyWithin(source, kCorner, kLit);
    const gfx::DepthStencilPtr depthStencils[] = {nullptr, gfx::DepthStencil::Create(kWidth, kHeight)};
    for (const gfx::Format format : {gfx::Format::A8R8G8B8, gfx::Format::X8R8G8B8}) {
        const gfx::TexturePtr target = CreateRenderTargetTexture(kWidth, kHeight, format);
        if (!target)
            continue;
        for (const gfx::DepthStencilPtr& depthStencil : depthStencils) {
            blur.ApplyWithin(source, {0, 0, kWidth, kHeight}, kLit);
            m_device.State() = {};
            m_device.SetRenderTarget(0, target);
            m_device.SetRenderTarget(1, {});
            m_device.SetDepthStencil(depthStencil);
            blur.Draw({});
        }
        m_device.ReadBack(target);
    }
}

void HexagonalBlurEffectMultiStage::ListTargets(std::vector<gfx::TexturePtr>& targets) const {
    for (const HexagonalBlurEffect& stage : m_stages)
        stage.ListTargets(targets);
}

bool HexagonalBlurEffectMultiStage::HasShaders() const {
    return std::ranges::all_of(m_stages, &HexagonalBlurEffect::HasShaders);
}

void HexagonalBlurEffectMultiStage::Apply(const gfx::TexturePtr& source) {
    gfx::TexturePtr blurred = source;
    for (HexagonalBlurEffect& stage : m_stages) {
        stage.Apply(blurred);
        blurred = stage.GetTexture();
    }
}

void HexagonalBlurEffectMultiStage::Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts) {
    if (source)
        Apply(source, parts, source->Bounds());
}

gfx::Rect HexagonalBlurEffectMultiStage::Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts,
                                               const gfx::Rect& lit, std::span<const gfx::Rect> litParts) {
    if (!source || m_stages.empty())
        return {};
    // From the last stage back: each stage makes what the next one reads of it.
    m_made.back().assign(parts.begin(), parts.end());
    for (std::size_t stage = m_stages.size() - 1; stage > 0; --stage) {
        const gfx::TexturePtr& before = m_stages[stage - 1].GetTexture();
        if (!before)
            return {};
        m_stages[stage].PartsRead(m_made[stage], before->Width(), before->Height(), m_made[stage - 1]);
    }
    gfx::TexturePtr blurred = source;
    // Only the source's lit parts are apart: each stage's blur spreads what it reads.
    LitPart litPart{lit, false, litParts};
    for (std::size_t stage = 0; stage < m_stages.size(); ++stage) {
        // Each stage before the last is read only where the next one makes its parts from.
        const auto rest =
            stage + 1 < m_stages.size() ? HexagonalBlurEffect::Rest::Unread : HexagonalBlurEffect::Rest::Kept;
        litPart = m_stages[stage].Apply(blurred, m_made[stage], litPart, rest);
        blurred = m_stages[stage].GetTexture();
    }
    return litPart.box;
}

gfx::Rect HexagonalBlurEffectMultiStage::ApplyWithin(const gfx::TexturePtr& source, const gfx::Rect& shown,
                                                     const gfx::Rect& lit, std::span<const gfx::Rect> litParts) {
    const gfx::TexturePtr last = GetTexture();
    if (!last)
        return {};
    const gfx::Rect whole{0, 0, m_size.width, m_size.height};
    const gfx::Rect read = Scaled(shown, whole, last->Width(), last->Height());
    const gfx::Rect litLast =
        Apply(source, std::array{Widened(read, kStretchFootprint, kStretchFootprint, last->Bounds())}, lit, litParts);
    const gfx::Rect changed = Widened(litLast, kStretchFootprint, kStretchFootprint, last->Bounds());
    return gfx::Intersection(shown, Scaled(changed, last->Bounds(), m_size.width, m_size.height));
}

gfx::TexturePtr HexagonalBlurEffectMultiStage::GetTexture() const {
    return m_stages.empty() ? nullptr : m_stages.back().GetTexture();
}

void HexagonalBlurEffectMultiStage::Draw(std::string_view options) {
    const std::size_t comma = options.find(',');
    const std::string_view second = comma == std::string_view::npos ? "" : options.substr(comma + 1);
    DrawGlow(m_device, GetTexture(), m_size, {BlendOp::Add, Blend::Zero, Blend::SrcAlpha},
             ParseGrey(options, kDefaultFirstFactor), ParseGrey(second, kDefaultSecondFactor));
}

std::shared_ptr<HexagonalBlurEffectMultiStage> MakeHexagonalBlurEffectMultiStage(gfx::Device& device, int width,
                                                                                 int height, int stageCount) {
    return std::make_shared<HexagonalBlurEffectMultiStage>(device, width, height, stageCount);
}

}  // namespace Game
