#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "game/view/hud/hud_common.h"
#include "game/view/hud/hud_setup.h"
#include "qz2d/render/render_target_texture.h"
#include "qz2d/textures/vem_texture.h"

class FontSet;

namespace Game::Hud {

/// The contest of two teams: both totals rolling, a bar whose needle leans to the leader, the difference, and each
/// team's pace mark. The owner writes `myScore`, draws `diffText` and calls Update once a frame.
class HudAntagonismScoreGauge {
public:
    /// `range` is the difference that puts the needle at its end.
    HudAntagonismScoreGauge(SharedLayer layer, QZ2D::Priority textPriority, std::uint32_t myId,
                            std::uint32_t digitCount, std::int32_t range, HudTeam first, HudTeam second);
    ~HudAntagonismScoreGauge();

    void Update();
    /// An offset from the local player's score.
    void SetScore(std::uint32_t playerId, std::int32_t value) { m_others[playerId] = value; }
    /// By player id, 0 to 3. An id outside the array counts as mark 0.
    void SetPace(std::span<const std::uint32_t> marks);
    void Reset();

    /// The teams' totals, own team first.
    std::array<std::int64_t, 2> GetTargets() const;
    std::array<double, 2> GetShown() const { return {m_shown[m_mine], m_shown[m_other]}; }
    std::uint32_t GetBarFrame() const { return m_barFrame; }

    std::int32_t myScore = 0;
    CULKazariFont diffText;

private:
    void DrawScoreDigits(std::int64_t value, std::string_view name, bool leading);
    void RenderBarNumber(std::int64_t difference);
    void ShowPace(std::uint32_t mark, std::string_view clip, std::string_view side);

    SharedLayer m_layer;
    std::uint32_t m_myId;
    std::unordered_map<std::uint32_t, std::int32_t> m_others;
    std::array<HudTeam, 2> m_teams;
    std::array<double, 2> m_shown{};
    std::uint32_t m_mine;
    std::uint32_t m_other;
    std::uint32_t m_digitCount;
    std::int32_t m_range;
    std::uint32_t m_barFrame = 0;
    QZ2D::CRenderTargetTexture m_numberTarget;
    qz2d::VemTexturePtr m_numberTexture;
    QZ2D::Size m_numberSize;
    std::shared_ptr<FontSet> m_font;
    std::array<VEM_BITMAP_INFO, 10> m_digits;
};

inline constexpr std::uint32_t kPerfectPace = 2;
inline constexpr std::uint32_t kSuperPace = 3;
/// The least mark of the team's players; 0 for a team without players.
std::uint32_t GetTeamPace(const HudTeam& team, std::span<const std::uint32_t> marks);

/// "1M" for 1234567: thousands with their prefix.
std::string FormatShortNumber(std::int64_t value);
/// Where the needle rests: the middle of `frames` when level, easing towards 21.25 % of them either side.
std::uint32_t GetVersusBarFrame(double difference, std::int32_t range, std::uint32_t frames);

}  // namespace Game::Hud
