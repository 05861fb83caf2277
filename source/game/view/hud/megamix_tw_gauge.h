#pragma once

#include <cstdint>
#include <string>

#include "game/view/hud/megamix_parts.h"

namespace Game::Hud {

/// The kastro gauge of the megamix HUD: a bar of three stages that rolls toward the value last reported.
class HudMegamixTwGauge {
public:
    static constexpr std::int32_t kFull = 4000000;

    HudMegamixTwGauge(SharedLayer layer, std::string clipPath)
        : m_layer(std::move(layer)), m_clipPath(std::move(clipPath)) {}

    /// Once a frame, with the frame's duration.
    void Update(std::int64_t frameNs);
    void SetTarget(std::int32_t target) { m_target = target; }
    std::int32_t GetCurrent() const { return m_current; }
    /// Of the bar.
    std::uint32_t GetBarFrame() const;

private:
    QZ2D::CMovieClip* Child(const char* name) const;
    void PlayLevel(const char* label);

    SharedLayer m_layer;
    std::string m_clipPath;
    std::int32_t m_current = 0;
    std::int32_t m_target = 0;
};

}  // namespace Game::Hud
