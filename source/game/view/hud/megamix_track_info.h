#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "game/view/hud/megamix_parts.h"
#include "qz2d/text/kazari_font.h"

namespace Game::Hud {

/// Where the battle stands: the piece playing, the turn, each side's stars and points, the kastro effects and the time
/// bar of the piece.
class HudMegamixTrackInfo {
public:
    static constexpr std::size_t kPlayers = 4;

    /// One side's points on the side panel.
    class PointCounter {
    public:
        PointCounter(SharedLayer layer, std::string numberPath, std::string effectPath);
        /// Arms the counter; ignored while armed.
        void ShowLevel(std::uint32_t level, bool changed);
        void ShowAdded(std::uint32_t value);

    private:
        bool HasClips() const;
        void ShowDigits(const char* single, const char* ones, const char* tens, std::uint32_t value) const;

        SharedLayer m_layer;
        std::string m_numberPath;
        std::string m_effectPath;
        std::uint32_t m_value = 0;
        bool m_armed = false;
    };

    /// `mySide` is the own player's id; `red` whether that player is on the red side.
    HudMegamixTrackInfo(std::uint32_t mySide, bool red, SharedLayer hudLayer, std::uint32_t sidePriority,
                        std::uint32_t textPriority, std::uint32_t lowerEffectPriority,
                        std::uint32_t upperEffectPriority);

    void Update();
    void Draw();
    /// The players who spent a kastro level on this turn.
    void SetTwdActivations(const std::map<std::uint32_t, std::uint32_t>& activations);
    /// By player index.
    void SetTurnResult(const std::array<std::uint32_t, kPlayers>& points,
                       const std::array<std::uint32_t, kPlayers>& levels);
    void SetTitle(MegamixMusicKey key);
    /// From any thread: rasterises the glyphs of the cards' titles and of the turns' numbers, so that the frames that
    /// first show them only give them their chips.
    static void PrepareGlyphs(std::span<const MegamixMusicKey> cards);
    void SetTurn(std::int32_t turn);
    void SetProgress(float progress) { m_progress = progress; }
    /// Stars are updated this long after a turn result.
    static constexpr std::int64_t kStarDelayMs = 1000;

    // The owner keeps these.
    std::deque<MegamixMusicKey> pendingTracks;
    bool titleWanted = false;

private:
    bool ApplyStars(std::int64_t since, bool myChanged, bool rivalChanged, bool special);
    void ShowStars(const char* side, std::uint32_t value);

    std::uint32_t m_mySide;
    bool m_red;
    SharedLayer m_hudLayer;
    SharedLayer m_sideLayer;
    SharedLayer m_effectUpper;
    SharedLayer m_effectLower;
    CKazariFont m_titleText;
    CKazariFont m_levelText;
    CKazariFont m_turnText;
    CKazariFont m_sideTurnText;
    float m_progress = 0.0f;
    bool m_twdActive = false;
    std::optional<PointCounter> m_leftCounter;
    std::optional<PointCounter> m_rightCounter;
    std::function<bool()> m_starUpdate;
    std::uint32_t m_myPoints = 0;
    std::uint32_t m_rivalPoints = 0;
    std::array<VEM_BITMAP_INFO, 10> m_digits{};
};

}  // namespace Game::Hud
