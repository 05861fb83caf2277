#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game/core/events/fumen_event.h"
#include "game/core/judge/judge_type.h"
#include "gamedata/game_types.h"

namespace QZ2D {
class CLayer;
}

// How the play stands, what the world asks of its views, and the options that can change during a track.
namespace Game::Event {

/// After a frame with a judgement. Of several it tells the one furthest from its time.
struct ChainChanged {
    static constexpr auto kKind = FumenEventKind::ChainChanged;
    JudgeType type = JudgeType::None;
    float offset = 0.0f;  ///< seconds; negative is early
    std::int32_t chain = 0;
    std::int32_t maxChain = 0;
    bool noMiss = true;
};

struct ScoreChanged {
    static constexpr auto kKind = FumenEventKind::ScoreChanged;
    std::int32_t score = 0;
    std::int32_t maxPossibleScore = 0;
    std::int32_t exScore = 0;
    std::int32_t lostExScore = 0;
};

/// Every frame, of the gauge in effect.
struct GaugeState {
    static constexpr auto kKind = FumenEventKind::GaugeState;
    bool onBackupGauge = false;
    float value = 0.0f;  ///< 0 to 100
    bool cleared = false;
    bool warning = false;  ///< low, on a gauge that dies at zero
};

/// Every frame.
struct PlayPosition {
    static constexpr auto kKind = FumenEventKind::PlayPosition;
    float progress = 0.0f;  ///< passes 1 after the chart's end
    float time = 0.0f;      ///< on the game clock
};

struct TargetScore {
    static constexpr auto kKind = FumenEventKind::TargetScore;
    std::optional<std::int32_t> difference;
    std::optional<std::int32_t> ranking;
};

struct HudCommand {
    static constexpr auto kKind = FumenEventKind::HudCommand;
    enum class Code : std::uint32_t {
        Rewind = 0,
        In = 1,
        WaitForOthers = 2,
        Out1 = 3,
        Out2 = 4,
        Out3 = 5,
        Out4 = 6,
        Out5 = 7,
        Half = 8,
        HalfOut = 9,
        Feint = 10,
        Half2 = 11,
        Half2Out = 12,
        Return = 13,
    };
    Code code = Code::Rewind;
};

/// Starts the count-in, whose animation makes these calls in this order.
struct GameStart {
    static constexpr auto kKind = FumenEventKind::GameStart;
    std::function<void()> onMonitorIn{};
    std::function<void()> onMatchingIn{};
    std::function<void()> onHudIn{};
    std::function<void()> onReadyEnd{};
};

struct MatchingDisplay {
    static constexpr auto kKind = FumenEventKind::MatchingDisplay;
    enum class Step : std::uint32_t { Start = 0, Complete = 1 };
    Step step = Step::Start;
};

struct MatchingFinished {
    static constexpr auto kKind = FumenEventKind::MatchingFinished;
};

/// The lettering at the end of a track.
struct ResultStamp {
    static constexpr auto kKind = FumenEventKind::ResultStamp;
    enum class Type : std::uint32_t {
        Cleared = 0,
        Crashed = 1,
        ClearedByPartner = 2,
        NoMiss = 3,
        AllCritical = 4,
        AllSCritical = 5,
        Finish = 6,
    };
    Type type = Type::Cleared;
    bool shown = true;
    /// Called with the stamp's layer every frame until it answers true; may be null.
    bool (*poll)(QZ2D::CLayer*) = nullptr;
    /// Set when the stamp has played out; may be null. It belongs to a piece of the same world, which lives as long
    /// as the views that play the stamp. Plain, so that the event is held in itself and sending it allocates nothing.
    bool* finished = nullptr;
};

/// The track starts again: forget whatever the chart has set off.
struct ChartReset {
    static constexpr auto kKind = FumenEventKind::ChartReset;
};

/// Whether S-CRITICAL is shown apart from CRITICAL.
struct ExScoreDisplay {
    static constexpr auto kKind = FumenEventKind::ExScoreDisplay;
    bool enabled = false;
};

/// Sets GameFlags::autoPlay.
struct AutoPlay {
    static constexpr auto kKind = FumenEventKind::AutoPlay;
    bool enabled = false;
};

/// The glow of held notes and the extra slam effects.
struct HeldNoteEffect {
    static constexpr auto kKind = FumenEventKind::HeldNoteEffect;
    bool enabled = false;
};

/// The values are the player's as stored, and may lie outside the enumeration.
struct KnobColors {
    static constexpr auto kKind = FumenEventKind::KnobColors;
    GAMETYPES::EFFECTCOLORTYPE left{};
    GAMETYPES::EFFECTCOLORTYPE right{};
};

struct BackgroundMask {
    static constexpr auto kKind = FumenEventKind::BackgroundMask;
    GAMETYPES::BGMASKTYPE type{};
};

/// Whether the score difference and the ranking are kept from the player.
struct ComparisonHidden {
    static constexpr auto kKind = FumenEventKind::ComparisonHidden;
    bool hidden = false;
};

struct ScoreView {
    static constexpr auto kKind = FumenEventKind::ScoreView;
    GAMETYPES::GAMESCOREVIEWTYPE type{};
};

}  // namespace Game::Event
