#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "chart/model/control_events.h"
#include "game/view/background/background_set.h"
#include "game/view/background/priority_range_effector.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/sprite.h"

namespace QZ2D {
class CFileData;
}

namespace Game {

/// One set of post effects: it runs the chain over its range of priorities and shows the result in clips of its
/// layers, as a sprite, or full screen in place of the range. Main thread only.
class PostEffectProcessor {
public:
    PostEffectProcessor(const QZ2D::CFileData* package, const BackgroundPostEffectDesc& desc);
    /// From any thread, before the set is made: the storage of its capture is made meanwhile, where the capture is
    /// to be drawn.
    static void PrepareCapture(const BackgroundPostEffectDesc& desc);
    ~PostEffectProcessor();
    PostEffectProcessor(const PostEffectProcessor&) = delete;
    PostEffectProcessor& operator=(const PostEffectProcessor&) = delete;

    /// Updates the effects and puts their pictures on the clips, then runs the animations at that time.
    void Update(float time);
    /// A command of the chart.
    void HandleEvent(const PostEffectEvent& event);

    bool HasEffector() const { return m_effector != nullptr; }
    std::size_t GetAnimationCount() const { return m_animations.size(); }
    /// Null outside the set's list of that kind.
    Graphics::IPostEffectController* FindController(BackgroundEffect kind, int instance) const;
    /// What a shake moves: a composite's layer, else the sprite; null for a set shown in place of its range.
    QZ2D::CLayerBase* FindShakeTarget(int layer) const;

private:
    static constexpr std::size_t kKindCount = 6;

    static bool HasEffects(const BackgroundPostEffectDesc& desc);

    /// True once it has ended.
    using Animation = std::function<bool(float time)>;

    struct LayerEntry {
        std::unique_ptr<QZ2D::CLayer> layer;
        BackgroundCompositeDesc spec;
    };

    void Present(const QZ2D::CFileData* package, const BackgroundPostEffectDesc& desc);
    void Refresh(const LayerEntry& entry) const;
    void DrawInPlace(int level) const;
    void Animate(const PostEffectEvent& event);
    void JumpToLabel(const PostEffectEvent& event);
    void Shake(const PostEffectEvent& event);

    std::vector<Animation> m_animations;
    std::vector<LayerEntry> m_layers;
    std::unique_ptr<QZ2D::CSprite> m_sprite;
    std::array<std::vector<std::shared_ptr<Graphics::IPostEffectController>>, kKindCount> m_controllers;
    std::unique_ptr<PriorityRangePostEffector> m_effector;
    int m_drawLevel = 0;
    QZ2D::DrawHook m_drawHook;
};

}  // namespace Game
