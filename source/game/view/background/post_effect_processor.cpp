/*
 * Builds a chain of post effects from a background's description, shows its result and animates
 * its parameters from chart events. The constructor makes the effects, files their controllers by
 * kind and hands the chain to a PriorityRangePostEffector; Present then picks one way of showing
 * the result: composite layers, a sprite, or a quad over the screen. HandleEvent turns parameter
 * and shake events into closures in m_animations, which Update runs until they report their end.
 * With no device or no usable effect there is no effector, and nothing is shown.
 */
#include "game/view/background/post_effect_processor.h"

#include <algorithm>

#include "host/gfx/capture.h"
#include "platform/graphics/render_targets.h"
#include "platform/math/interpolation.h"
#include "platform/math/random.h"
#include "qz2d/effects/color_effects.h"
#include "qz2d/effects/crt_monitor_effect.h"
#include "qz2d/effects/luminous_effect.h"
#include "qz2d/effects/noise_effect.h"
#include "qz2d/render/render_context.h"
#include "qz2d/types.h"

namespace Game {
namespace {

using namespace PlayVideo::Direct3DUtils;
using Graphics::IPostEffectController;
using NYLTYPES::PostEffectType;

// The capture takes its size from constants of the same values in priority_range_effector.cpp, so
// the two pairs must be changed together for effects, capture and quad to match.
constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kPlainRate = 1;

// The constructor uses the result without testing it for null, so each kind whose number is below
// kKindCount needs a case here.
std::shared_ptr<IPostEffectController> MakeEffect(gfx::Device& device, BackgroundEffect kind) {
    switch (kind) {
        case BackgroundEffect::ChromaticAberration:
            return std::make_shared<Graphics::ChromaticAberration>(device, kWidth, kHeight);
        case BackgroundEffect::ColorConversion:
            return std::make_shared<Graphics::ColorConversion>(device, kWidth, kHeight);
        case BackgroundEffect::RadicalBlur: return std::make_shared<Graphics::RadicalBlur>(device, kWidth, kHeight);
        case BackgroundEffect::Noise: return Graphics::MakeNoiseEffect(device);
        case BackgroundEffect::CrtMonitor: return std::make_shared<Graphics::CrtMonitorEffect>(device, kWidth, kHeight);
        case BackgroundEffect::Luminous: return std::make_shared<Graphics::LuminousEffect>(device, kWidth, kHeight);
    }
    return nullptr;
}

// An event without length gets a flat curve: start and end 10 with value1 0.5 give the keys (10,
// 0.5) and (11, 0.5), which keeps the two keys apart in time, and value2 is not used.
Interpolations::Curve<> MakeCurve(const PostEffectEvent& event) {
    if (Graphics::IsNearZero(event.end - event.start))
        return Interpolations::MakeLinearInterpolation<>(
            {{event.start, event.value1}, {event.start + 1, event.value1}});
    return Interpolations::MakeLinearInterpolation<>({{event.start, event.value1}, {event.end, event.value2}});
}

bool IsShown(const qz2d::VemTexturePtr& texture) {
    return texture && !texture->IsPlaceholder();
}

/// The levels are drawn from the highest priority down, and the chain runs as its first priority ends: a result of a
/// lower priority, or one drawn in place, shows what the chain made in that frame, and one of a higher priority or
/// the same what it made in the frame before.
bool ShowsWhatItsChainMadeInThatFrame(const BackgroundPostEffectDesc& desc) {
    return !desc.resultPriority || *desc.resultPriority < desc.fromPriority;
}

}  // namespace

bool PostEffectProcessor::HasEffects(const BackgroundPostEffectDesc& desc) {
    return std::ranges::any_of(desc.chain,
                               [](BackgroundEffect kind) { return static_cast<std::size_t>(kind) < kKindCount; });
}

void PostEffectProcessor::PrepareCapture(const BackgroundPostEffectDesc& desc) {
    // Without drawing, a capture that is drawn afresh in every frame is never drawn, and needs no storage.
    if (HasEffects(desc) && (gfx::IsScreenDrawing() || !ShowsWhatItsChainMadeInThatFrame(desc)))
        PriorityRangePostEffector::OfferCapture();
}

PostEffectProcessor::PostEffectProcessor(const QZ2D::CFileData* package, const BackgroundPostEffectDesc& desc) {
    CDirectX& context = qz2d::GetRenderContext();
    if (!context.HasDevice())
        return;
    std::vector<std::shared_ptr<Graphics::IPostEffect>> chain;
    for (const BackgroundEffect kind : desc.chain) {
        const std::size_t index = static_cast<std::size_t>(kind);
        // An unknown kind is dropped without leaving a gap, so stages are counted over the effects
        // that remain: if the first of three kinds is skipped, stage 0 is the second one.
        if (index >= kKindCount)
            continue;
        auto effect = MakeEffect(context.GetDevice(), kind);
        chain.push_back(effect->GetPostEffect());
        // Filed by kind in chain order: two effects of one kind become instances 0 and 1, the
        // numbers that an event's param and FindController use.
        m_controllers[index].push_back(std::move(effect));
    }
    if (chain.empty())
        return;
    m_effector = std::make_unique<PriorityRangePostEffector>(PriorityRange{desc.fromPriority, desc.toPriority},
                                                             std::move(chain));
    // A chart command sets an effect going in the middle of the play: the frame that first runs it must not give its
    // pictures their storage. Without drawing, those of a chain drawn afresh in every frame are never drawn.
    const bool drawnEachFrame = ShowsWhatItsChainMadeInThatFrame(desc);
    if (drawnEachFrame)
        m_effector->MarkDrawnEachFrame();
    if (gfx::IsScreenDrawing() || !drawnEachFrame)
        m_effector->OfferPictures();
    Present(package, desc);
}

PostEffectProcessor::~PostEffectProcessor() {
    // The hook goes first, as its callback holds this. The sprite's listener holds a bare pointer
    // too, and m_effector is declared after m_sprite so that it is destroyed before it.
    m_drawHook = QZ2D::DrawHook();
    for (LayerEntry& entry : m_layers)
        entry.layer->Destroy();
    if (m_sprite)
        m_sprite->Destroy();
}

void PostEffectProcessor::Present(const QZ2D::CFileData* package, const BackgroundPostEffectDesc& desc) {
    if (!desc.composites.empty()) {
        // Composite layers need both a priority and a package; lacking either, the chain still
        // runs but its result is shown nowhere.
        if (!desc.resultPriority || !package)
            return;
        for (const BackgroundCompositeDesc& spec : desc.composites) {
            auto layer = std::make_unique<QZ2D::CLayer>();
            layer->Create(package, spec.symbol, *desc.resultPriority, 0);
            m_layers.push_back({std::move(layer), spec});
        }
    } else if (desc.resultPriority) {
        m_sprite = std::make_unique<QZ2D::CSprite>();
        m_sprite->CreateFromBitmapInfo(m_effector->GetCaptureTexture()->GetBitmapInfo(), *desc.resultPriority);
        m_effector->AddListener([sprite = m_sprite.get()](const PriorityRangePostEffector& effector) {
            if (const qz2d::VemTexturePtr texture = effector.GetStageTexture(); IsShown(texture))
                sprite->SetBitmapInfo(texture->GetBitmapInfo());
        });
    } else {
        // Added after the effector's own callback: at this level the chain has run.
        m_drawLevel = static_cast<int>(desc.fromPriority);
        m_drawHook = QZ2D::AddPostLevelCallback(QZ2D::kMainScreenGroup, [this](int level) { DrawInPlace(level); });
    }
}

void PostEffectProcessor::Update(float time) {
    if (m_effector)
        m_effector->Update();
    for (const LayerEntry& entry : m_layers)
        Refresh(entry);
    // The predicate does the work: each animation is called once per update, and it is erased when
    // it returns true.
    std::erase_if(m_animations, [time](const Animation& animation) { return animation(time); });
}

void PostEffectProcessor::Refresh(const LayerEntry& entry) const {
    if (!m_effector || !entry.layer->IsCreated())
        return;
    for (const BackgroundCompositeDesc::StageClip& clip : entry.spec.stageClips) {
        const auto stage = clip.stage ? std::optional<int>(static_cast<int>(*clip.stage)) : std::nullopt;
        if (const qz2d::VemTexturePtr texture = m_effector->GetStageTexture(stage); IsShown(texture))
            entry.layer->SetTextureOfClips(clip.clip, texture->GetBitmapInfo());
    }
    if (const qz2d::VemTexturePtr& capture = m_effector->GetCaptureTexture(); IsShown(capture))
        for (const std::string& clip : entry.spec.capturedClips)
            entry.layer->SetTextureOfClips(clip, capture->GetBitmapInfo());
}

void PostEffectProcessor::DrawInPlace(int level) const {
    CDirectX& context = qz2d::GetRenderContext();
    if (level != m_drawLevel || !m_effector || !context.HasDevice())
        return;
    const qz2d::VemTexturePtr texture = m_effector->GetStageTexture();
    if (!IsShown(texture))
        return;
    gfx::Device& device = context.GetDevice();
    const auto keeper = PushRenderTarget(device, device.GetRenderTarget(0), device.GetDepthStencil());
    context.SetDefaultRenderStates();
    DrawScreenQuad(device, texture->GetTexture(), 0, kWidth, kHeight);
}

Graphics::IPostEffectController* PostEffectProcessor::FindController(BackgroundEffect kind, int instance) const {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= kKindCount || instance < 0 || static_cast<std::size_t>(instance) >= m_controllers[index].size())
        return nullptr;
    return m_controllers[index][static_cast<std::size_t>(instance)].get();
}

void PostEffectProcessor::HandleEvent(const PostEffectEvent& event) {
    switch (event.type) {
        case PostEffectType::SetFrameLabel: JumpToLabel(event); break;
        case PostEffectType::RandomShake: Shake(event); break;
        default: Animate(event); break;
    }
}

void PostEffectProcessor::Animate(const PostEffectEvent& event) {
    // The event type's number is used directly as the index of the effect's kind, so the values of
    // PostEffectType below kKindCount must stand for the same effects as those of
    // BackgroundEffect.
    const auto kind = static_cast<std::int32_t>(event.type);
    if (kind < 0 || static_cast<std::size_t>(kind) >= kKindCount)
        return;
    const std::size_t index = static_cast<std::size_t>(kind);
    std::shared_ptr<IPostEffectController> controller;
    // param picks the instance within the kind. Outside the list the controller stays null, and
    // the animation is still added but ends at its first call.
    if (event.param >= 0 && static_cast<std::size_t>(event.param) < m_controllers[index].size())
        controller = m_controllers[index][static_cast<std::size_t>(event.param)];
    m_animations.push_back([controller, curve = MakeCurve(event), name = event.text, end = event.end](float time) {
        if (!controller)
            return true;
        // Written before the end test, so that the frame that reaches the end still sets a value:
        // from 2 to 4 with values 0 to 1, time 3 sets 0.5 and goes on, while time 4 sets 1 and
        // ends.
        controller->SetParameter(name, curve->Evaluate(time));
        return time >= end;
    });
}

void PostEffectProcessor::JumpToLabel(const PostEffectEvent& event) {
    if (event.param < 0 || static_cast<std::size_t>(event.param) >= m_layers.size())
        return;
    const LayerEntry& entry = m_layers[static_cast<std::size_t>(event.param)];
    entry.layer->SetFrameLabel(event.text, false, true);
    // A value1 near zero counts as no rate given and plays at 1, so a command cannot stop the
    // layer with a rate of zero.
    entry.layer->SetPlayRate(Graphics::IsNearZero(event.value1) ? kPlainRate : event.value1);
    Refresh(entry);
}

QZ2D::CLayerBase* PostEffectProcessor::FindShakeTarget(int layer) const {
    if (m_layers.empty())
        return m_sprite.get();
    // A layer number out of range is clamped here, unlike in JumpToLabel, which ignores it: with
    // two layers, 5 means layer 1 and -1 means layer 0.
    return m_layers[static_cast<std::size_t>(std::clamp(layer, 0, static_cast<int>(m_layers.size()) - 1))].layer.get();
}

void PostEffectProcessor::Shake(const PostEffectEvent& event) {
    QZ2D::CLayerBase* target = FindShakeTarget(event.param);
    if (!target)
        return;
    // The bare pointer holds because the layers and the sprite are made only during construction
    // and live as long as the processor that owns this animation.
    m_animations.push_back([target, curve = MakeCurve(event), end = event.end](float time) {
        platform::RandomEngine& random = GetRandomEngine();
        // Both numbers are taken before the end test, so a shake draws two from the engine in its
        // last frame as well.
        const float first = random.Unit(), second = random.Unit();
        const float amplitude = curve->Evaluate(time);
        if (time >= end) {
            target->SetPositionF(0, 0);
            return true;
        }
        // With amplitude 10, a first of 0.75 puts x at 5 and a second of 0.25 puts y at -5. The
        // position is set, not added to, so a shake does not drift.
        target->SetPositionF((first * 2 - 1) * amplitude, (second * 2 - 1) * amplitude);
        return false;
    });
}

}  // namespace Game
