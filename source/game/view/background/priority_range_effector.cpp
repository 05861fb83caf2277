/*
 * Captures a range of draw priorities into a texture and runs a chain of effects over it, each
 * reading the picture of the last one that drew. RunChain does this from a drawing hook and stores
 * one picture for each stage in m_published, which GetStageTexture reads, and then calls the
 * listeners. The vectors of effects, outputs and published pictures share one index, the stage.
 */
#include "game/view/background/priority_range_effector.h"

#include "framework/frame_time.h"
#include "host/gfx/texture.h"
#include "qz2d/types.h"

namespace Game {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

}  // namespace

PriorityRangePostEffector::PriorityRangePostEffector(PriorityRange range,
                                                     std::vector<std::shared_ptr<Graphics::IPostEffect>> effects)
    : m_range(range), m_effects(std::move(effects)) {
    m_capture.Create(kWidth, kHeight, static_cast<int>(range.first), static_cast<int>(range.second), false, false,
                     gfx::kTransparent);
    // A null effect still gets an entry, so that the stage numbers of the others hold.
    for (const auto& effect : m_effects)
        m_outputs.push_back(MakeVemTextureEx(effect ? effect->GetTexture() : nullptr));
    // Until the chain first runs, each stage answers with its own effect's picture.
    m_published = m_outputs;
    m_captureTexture = MakeVemTextureEx(m_capture.GetTexture());
    // After the capture's own hook, so that the capture has ended when the chain runs.
    m_hook = QZ2D::AddPostLevelCallback(QZ2D::kMainScreenGroup, [this](int level) { RunChain(level); });
}

void PriorityRangePostEffector::OfferCapture() {
    CPriorityRangeRenderTarget::OfferTexture(kWidth, kHeight, 1);
}

void PriorityRangePostEffector::OfferPictures() const {
    for (const qz2d::VemTexturePtr& picture : m_outputs) {
        if (picture && picture->GetTexture())
            gfx::OfferForPreload(picture->GetTexture());
    }
    for (const gfx::TexturePtr& texture : ListInnerTargets()) {
        if (texture)
            gfx::OfferForPreload(texture);
    }
}

std::vector<gfx::TexturePtr> PriorityRangePostEffector::ListInnerTargets() const {
    std::vector<gfx::TexturePtr> inner;
    for (const auto& effect : m_effects) {
        if (effect)
            effect->ListInnerTargets(inner);
    }
    return inner;
}

void PriorityRangePostEffector::MarkDrawnEachFrame() const {
    for (const qz2d::VemTexturePtr& picture : m_outputs) {
        if (picture && picture->GetTexture())
            picture->GetTexture()->MarkDrawnEachFrame();
    }
    if (const gfx::TexturePtr& texture = m_capture.GetTexture())
        texture->MarkDrawnEachFrame();
    // Drawn only to make the effects' pictures, they are left out with them while the screens are not drawn.
    for (const gfx::TexturePtr& texture : ListInnerTargets()) {
        if (texture)
            texture->MarkDrawnEachFrame();
    }
}

void PriorityRangePostEffector::Update() {
    const float seconds = framework::GetMeasuredFrameSeconds();
    for (const auto& effect : m_effects)
        if (effect)
            effect->Update(seconds);
}

qz2d::VemTexturePtr PriorityRangePostEffector::GetStageTexture(std::optional<int> stage) const {
    if (m_published.empty())
        return nullptr;
    if (!stage)
        return m_published.back();
    if (*stage < 0 || static_cast<std::size_t>(*stage) >= m_published.size())
        return nullptr;
    return m_published[static_cast<std::size_t>(*stage)];
}

void PriorityRangePostEffector::RunChain(int level) {
    if (level != static_cast<int>(m_range.first))
        return;
    gfx::TexturePtr input = m_capture.GetTexture();
    std::optional<std::size_t> lastDrawn;
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
        if (m_effects[i] && m_effects[i]->Render(input)) {
            input = m_effects[i]->GetTexture();
            lastDrawn = i;
        }
        // A stage that did not draw repeats the picture before it: if the second of three effects
        // does not draw, the stages hold pictures 0, 0 and 2, and the third effect reads picture
        // 0. If none has drawn yet, the stage shows the capture.
        m_published[i] = lastDrawn ? m_outputs[*lastDrawn] : m_captureTexture;
    }
    // Called only after the loop, so a listener never sees a mix of this run and the last.
    for (const Listener& listener : m_listeners)
        listener(*this);
}

}  // namespace Game
