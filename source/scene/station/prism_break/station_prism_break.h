#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gamedata/progress/profile_queries.h"
#include "platform/state_machine.h"
#include "qz2d/binders/ul_composition.h"
#include "scene/station/station_lamps.h"
#include "ui/component/menu_component.h"
#include "ui/preview/music_preview_player.h"

/// The break itself: the event's gauge fills from the old to the new value with stage effects at a third and two
/// thirds, and ends in the completion, which unlocks and previews the final stage's music, or in a white-out.
class CStationPrismBreak final : public CLayeredComponent {
public:
    static constexpr int kLayers = 15;
    static constexpr std::uint32_t kDefaultMaximum = 24000;
    static constexpr int kNoMusic = -1;

    CStationPrismBreak();
    ~CStationPrismBreak() override;

    /// The event as the break left it, and its gauge before and after; an event that cannot be read fills one unit.
    void Prepare(const std::optional<gamedata::PrismBreakSummary>& event, std::uint32_t before, std::uint32_t after);
    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    /// Without its layers it ends at once, and a completed event's music opens all the same.
    void Start();
    bool IsDone() const { return m_done; }
    std::uint32_t GetCurrent() const { return m_current; }

    station::StationCountdown countdown;

private:
    enum class CompleteStep { Begin = 0, Break = 1, Last = 2, WaitStart = 3, Out = 4 };
    enum class MiddleStep { Orlena = 0, WhiteOut = 1, Fade = 3 };

    void StateIdle() {}
    void StateIntro();
    void StateWaitKnob();
    void StateBreakStart();
    void StateFill();
    void StateComplete();
    void StateMiddle();
    void StateFinish();

    void UpdateDisplay();
    void OnThreshold(int n);
    void HoldOrlenaPose();
    void PlayCue(std::uint32_t frame);
    void FinishCompletion();
    void OpenFinalStage();
    std::uint32_t GetThreshold(int n) const { return m_maximum * static_cast<std::uint32_t>(n) / 3 - 10; }

    StateFuncRunner<CStationPrismBreak> m_runner;
    std::array<CULComposition, kLayers> m_parts;
    MusicPreviewPlayer m_preview{true, true, 0};
    std::optional<gamedata::PrismBreakSummary> m_event;
    int m_stageMusic = kNoMusic;
    std::uint32_t m_current = 0;
    std::uint32_t m_target = 1;
    std::uint32_t m_maximum = kDefaultMaximum;
    std::uint32_t m_stepPerFrame = 1;
    std::uint32_t m_thresholdsPassed = 0;
    bool m_done = false;
};

namespace station {

/// The cabinet's lights in prism-break orange, at a level of 0 to 1.
void SetPrismBreakLeds(float level);
/// One level on the beat of the prism-break music that decays between beats, times `x`.
void PulsePrismBreakLeds(float x);
/// The gauge target of a break: never past the event's maximum.
std::uint32_t LimitPrismBreakTarget(std::uint32_t target, std::uint32_t maximum);
/// The units a frame fills: a 220th of the way, from 1 to 10,000.
std::uint32_t GetPrismBreakStep(std::uint32_t current, std::uint32_t target);

}  // namespace station
