#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/component.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/effects/post_effect.h"
#include "qz2d/textures/vem_texture.h"

namespace Game {

/// Two draw priorities of the main screen: the layers from `first` up to, but without, `second` are captured, and the
/// chain runs once `first` has been drawn.
struct PriorityRange {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

/// Captures a range of priorities every frame, runs a chain of post effects over it, and publishes the picture after
/// each stage for layers to show. Main thread only.
class PriorityRangePostEffector final : public IGameComponent {
public:
    using Listener = std::function<void(const PriorityRangePostEffector&)>;

    PriorityRangePostEffector(PriorityRange range, std::vector<std::shared_ptr<Graphics::IPostEffect>> effects);
    /// From any thread, before one is made: its capture's storage is made meanwhile, if it can be.
    static void OfferCapture();
    /// The effects' pictures, and the targets that they draw into on their way, are given their storage meanwhile,
    /// if they can be, ahead of the frame that first runs them, drawn or not.
    void OfferPictures() const;
    PriorityRangePostEffector(const PriorityRangePostEffector&) = delete;
    PriorityRangePostEffector& operator=(const PriorityRangePostEffector&) = delete;

    /// Updates each effect of the chain in order.
    void Update() override;

    const qz2d::VemTexturePtr& GetCaptureTexture() const { return m_captureTexture; }
    /// The picture after that stage, which is the last stage that drew or the capture; without a stage, after the
    /// last one. Null for a stage outside the chain.
    qz2d::VemTexturePtr GetStageTexture(std::optional<int> stage = std::nullopt) const;
    /// Called after every run of the chain. It must hold a function.
    void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    /// For a chain whose pictures are shown only on the main screen, after the chain has run in the same frame: while
    /// the screens are not drawn, neither are the capture, the effects' pictures and what they draw on the way.
    void MarkDrawnEachFrame() const;

    /// What the frame's drawing calls once a level has been drawn.
    void RunChain(int level);

private:
    std::vector<gfx::TexturePtr> ListInnerTargets() const;

    PriorityRange m_range;
    CPriorityRangeRenderTarget m_capture;
    qz2d::VemTexturePtr m_captureTexture;
    std::vector<qz2d::VemTexturePtr> m_outputs;
    std::vector<qz2d::VemTexturePtr> m_published;
    std::vector<std::shared_ptr<Graphics::IPostEffect>> m_effects;
    std::vector<Listener> m_listeners;
    QZ2D::DrawHook m_hook;
};

}  // namespace Game
