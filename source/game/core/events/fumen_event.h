#pragma once

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Game {

/// Each kind has a payload of the same name in Game::Event.
enum class FumenEventKind : std::uint32_t {
    Nothing = 1,
    LaserPath = 2,
    CameraMove = 3,
    TiltOverride = 4,
    RotationCurve = 5,
    TiltMode = 6,
    LaserAhead = 7,
    SlamJudged = 8,
    ChainChanged = 9,
    ScoreChanged = 10,
    RivalScore = 11,
    GaugeState = 12,
    RivalGauge = 13,
    Ranking = 14,
    TargetScore = 15,
    TempoChange = 16,
    TempoNotice = 17,
    LayerEffect = 18,
    LayerLabel = 19,
    LayerCurve = 20,
    FrameDesign = 21,
    TunnelSwitch = 22,
    CrewMotion = 23,
    LaneDepth = 24,
    LaneColor = 25,
    LaneSplit = 26,
    LaserNotice = 27,
    HudCommand = 28,
    PlayPosition = 29,
    MonitorMove = 30,
    GameStart = 31,
    MatchingDisplay = 32,
    MatchingFinished = 33,
    ResultStamp = 34,
    ChartReset = 35,
    ExScoreDisplay = 36,
    AutoPlay = 37,
    HeldNoteEffect = 38,
    KnobColors = 39,
    PostEffect = 40,
    BackgroundMask = 41,
    ComparisonHidden = 43,
    ScoreView = 44,
    RenderPreset = 45,
    RivalJoined = 46,
    Emotion = 47,
    ChatStamp = 48,
    SkipRequest = 49,
    TurnChanged = 50,
    KastroArmed = 51,
    HandChanged = 52,
    MirrorChanged = 53,
    CardSelected = 54,
    CardLoaded = 55,
    TurnDecided = 56,
    KastroLevels = 57,
};

/// A chart event: any payload of chart_events.h, play_events.h or match_events.h.
///
///     pool->PushEvent(Event::TempoChange{.tempo = 130.0f});
///     if (const auto* change = event.As<Event::TempoChange>()) ...
///
/// A small plain payload, such as those sent every frame, is held in the event itself; a larger one, or one that owns
/// something, is held on the heap.
class FumenEvent {
public:
    FumenEvent() = default;

    template <class Payload>
    requires std::same_as<decltype(Payload::kKind), const FumenEventKind> FumenEvent(Payload payload)
        : m_kind(Payload::kKind) {
        if constexpr (kHeldInline<Payload>)
            std::construct_at(reinterpret_cast<Payload*>(m_inline), payload);
        else
            m_payload = std::move(payload);
    }

    FumenEventKind Kind() const { return m_kind; }

    /// Null for an event of another kind.
    template <class Payload>
    const Payload* As() const {
        if (m_kind != Payload::kKind)
            return nullptr;
        if constexpr (kHeldInline<Payload>)
            return std::launder(reinterpret_cast<const Payload*>(m_inline));
        else
            return std::any_cast<Payload>(&m_payload);
    }

    /// For a switch over Kind().
    template <class Payload>
    const Payload& Get() const {
        if constexpr (kHeldInline<Payload>) {
            if (m_kind != Payload::kKind)
                throw std::bad_any_cast();
            return *std::launder(reinterpret_cast<const Payload*>(m_inline));
        } else {
            return std::any_cast<const Payload&>(m_payload);
        }
    }

private:
    static constexpr std::size_t kInlineBytes = 32;

    template <class Payload>
    static constexpr bool kHeldInline = std::is_trivially_copyable_v<Payload> && sizeof(Payload) <= kInlineBytes &&
                                        alignof(Payload) <= alignof(std::max_align_t);

    FumenEventKind m_kind = FumenEventKind::Nothing;
    alignas(std::max_align_t) std::byte m_inline[kInlineBytes]{};
    std::any m_payload;
};

}  // namespace Game
