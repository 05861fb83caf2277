#include <utility>

#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/view/hud/panels.h"
#include "game/view/hud/player_panel.h"
#include "game/view/hud/score_panel.h"
#include "qz2d/layers/layer_utility.h"

namespace Game {
namespace {

using namespace Hud;

/// By Event::ResultStamp::Type.
constexpr std::array kStampSymbols = {"complete", "crash", "saved", "ultimate", "perfect", "perfect_s", "finish"};
/// From Event::HudCommand::Code::Out1 on.
constexpr std::array kCommandLabels = {"hud1_out",  "hud2_out",      "hud3_out",     "hud4_out",
                                       "hud5_out",  "hud_harf",      "hud_harf_out", "hud_feint",
                                       "hud_harf2", "hud_harf2_out", "hud_return"};

const char* GetGaugeNameTexture(GaugeKind kind, bool backupGauge) {
    switch (kind) {
        case GaugeKind::SkillAnalyzer: return "gauge_permissiv";
        case GaugeKind::Excessive: return backupGauge ? "gauge_excessive_ars" : "gauge_excessive";
        case GaugeKind::HexadicRate: return "gauge_hexadicrate";
        case GaugeKind::ExSkillAnalyzer: return "gauge_god";
        default: return "gauge_effective";
    }
}

void RunOnce(std::function<void()>& callback) {
    if (callback)
        std::exchange(callback, nullptr)();
}

SharedLayer MakePausedLayer(int package, const char* symbol, QZ2D::Priority priority) {
    SharedLayer layer = Field::MakeLayer(package, symbol, priority);
    layer->Stop(true);
    return layer;
}

void PlayFrom(QZ2D::CLayer& layer, const char* label) {
    layer.Play(true);
    layer.SetFrameLabel(label, false, true);
}

class GameHudView final : public IGameHudView {
public:
    GameHudView(HudSetup setup, std::shared_ptr<const HiSpeedParams> hiSpeed,
                std::shared_ptr<const GameOffsetParams> offsets, PremiumOptionSource premiumOptions,
                const HudDrawPriorities& priorities)
        : m_setup(std::move(setup)),
          m_hiSpeed(std::move(hiSpeed)),
          m_offsets(std::move(offsets)),
          m_priorities(priorities),
          m_layer(MakePausedLayer(kHudPackage, "hud_main", priorities.hud)),
          m_ready(MakePausedLayer(kReadyPackage, "ready", priorities.ready)),
          m_myPanel(m_layer, "stagemain_mine_usr", m_setup.player, priorities.panelFront) {
        for (std::size_t i = 0; i < m_stamps.size(); ++i)
            m_stamps[i].layer = MakePausedLayer(kStampPackage, kStampSymbols[i], priorities.backdrop);
        m_layer->SetClipTexture("hud_gauge_usr", GetGaugeNameTexture(m_setup.gauge.kind, m_setup.backupGauge));
        for (const char* clip : {"pt_sousa_usr", "pt_timer_usr", "pt_option_usr"})
            m_layer->SetClipVisible(clip, m_setup.premiumTime);
        if (m_setup.premiumTime)
            m_premium.emplace(m_layer, "pt_timer_usr", "pt_option_usr", std::move(premiumOptions),
                              priorities.panelFront);
    }

    void Update() override {
        FollowReady();
        for (Stamp& stamp : m_stamps)
            FollowStamp(stamp);
        ForEachPanel([](auto& panel) { panel.Update(); });
    }

    void Draw() override {
        ForEachPanel([](auto& panel) { panel.Draw(); });
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            ProcessStaging(event);
            if (m_score)
                ProcessValues(event);
        }
    }

private:
    struct Stamp {
        SharedLayer layer;
        Event::ResultStamp calls;
    };

    template <class Visit>
    void ForEachPanel(Visit visit) {
        if (m_score) {
            visit(*m_track);
            visit(*m_speed);
            visit(*m_score);
            visit(*m_gauge);
        }
        if (m_premium)
            visit(*m_premium);
        visit(m_myPanel);
    }

    void FollowReady() {
        if (m_ready->IsPastLabel("moni_in"))
            RunOnce(m_start.onMonitorIn);
        if (m_ready->IsPastLabel("hud_in"))
            RunOnce(m_start.onHudIn);
        if (m_ready->IsPastLabel("matching_in"))
            RunOnce(m_start.onMatchingIn);
        if (m_setup.skipMatchingWait && m_ready->IsBetweenLabels("matching_loop", "matching_out"))
            PlayFrom(*m_ready, "matching_out");
        if (m_start.onReadyEnd && m_ready->RootClip().IsLastFrame()) {
            RunOnce(m_start.onReadyEnd);
            m_ready->SetVisible(false);
        }
    }

    static void FollowStamp(Stamp& stamp) {
        if (stamp.calls.poll && stamp.calls.poll(stamp.layer.get()))
            stamp.calls.poll = nullptr;
        if (stamp.layer->RootClip().GetLabelFrame("end") != 0 && stamp.layer->IsPastLabel("end")) {
            stamp.layer->SetVisible(false);
            stamp.calls.poll = nullptr;
            RunOnce(stamp.calls.onFinished);
        }
    }

    void ProcessStaging(const FumenEvent& event) {
        if (const auto* start = event.As<Event::GameStart>()) {
            m_start = *start;
            PlayFrom(*m_ready, "game_start");
        } else if (event.As<Event::MatchingFinished>()) {
            PlayFrom(*m_ready, "matching_out");
            BuildPlayPanels();
        } else if (const auto* command = event.As<Event::HudCommand>()) {
            Obey(command->code);
        } else if (const auto* result = event.As<Event::ResultStamp>()) {
            StartStamp(*result);
        } else if (const auto* target = event.As<Event::TargetScore>()) {
            m_myPanel.SetScore(target->difference);
            m_myPanel.SetRanking(target->ranking);
        } else if (const auto* view = event.As<Event::ScoreView>(); view && view->type != m_scoreViewType) {
            m_scoreViewType = view->type;
            if (m_score)
                BuildScore(m_score->values);
        }
    }

    void ProcessValues(const FumenEvent& event) {
        ScoreValues& values = m_score->values;
        if (const auto* chain = event.As<Event::ChainChanged>()) {
            values.maxChain = chain->maxChain;
        } else if (const auto* score = event.As<Event::ScoreChanged>()) {
            values = {score->score, score->exScore, score->lostExScore, values.maxChain};
        } else if (event.As<Event::ChartReset>()) {
            values = {.maxMinus = values.maxMinus};
        } else if (const auto* gauge = event.As<Event::GaugeState>()) {
            if (gauge->onBackupGauge != m_gaugeFallback)
                BuildGauge(gauge->onBackupGauge);
            m_gauge->SetTarget(gauge->value);
        } else if (const auto* tempo = event.As<Event::TempoChange>()) {
            m_speed->bpm = tempo->tempo;
        } else if (const auto* notice = event.As<Event::TempoNotice>()) {
            m_speed->nextBpm = notice->tempo;
            m_speed->changeFactor = notice->speedFactor;
            m_speed->changeCountdown = notice->lead;
        } else if (const auto* position = event.As<Event::PlayPosition>()) {
            m_track->progress = position->progress;
        }
    }

    void Obey(Event::HudCommand::Code code) {
        using Code = Event::HudCommand::Code;
        const std::uint32_t index = static_cast<std::uint32_t>(code) - static_cast<std::uint32_t>(Code::Out1);
        if (code == Code::Rewind) {
            m_layer->Stop(true);
            m_layer->SetFrame(0, false, false);
        } else if (code == Code::In) {
            PlayFrom(*m_layer, "hud_in");
        } else if (index < kCommandLabels.size() && m_layer->RootClip().HasLabel(kCommandLabels[index])) {
            PlayFrom(*m_layer, kCommandLabels[index]);
        }
    }

    void StartStamp(const Event::ResultStamp& result) {
        const auto index = static_cast<std::size_t>(result.type);
        if (index >= m_stamps.size())
            return;
        Stamp& stamp = m_stamps[index];
        stamp.calls = result;
        GraphicUtility::StartLayer(stamp.layer.get());
        stamp.layer->SetVisible(result.shown);
        stamp.layer->SetPriority(m_priorities.ready);
    }

    void BuildPlayPanels() {
        m_track.emplace(m_layer, "hud_track_usr", m_setup.chart, m_priorities.hud, false);
        m_speed.emplace(m_layer, m_hiSpeed, m_offsets, m_priorities.hud, m_setup.extraSpeedText);
        BuildGauge(false);
        BuildScore({});
    }

    void BuildGauge(bool fallback) {
        const GaugeKindLevel gauge = fallback ? GaugeKindLevel{} : m_setup.gauge;
        m_gaugeFallback = fallback;
        m_gauge.emplace(m_layer, "gauge_stagemain_usr", gauge, m_priorities.hud);
        m_layer->SetClipTexture("hud_gauge_usr", GetGaugeNameTexture(gauge.kind, m_setup.backupGauge));
    }

    void BuildScore(ScoreValues values) {
        m_score = CreateScorePanel(m_scoreViewType, m_layer, "hud_score_usr", m_priorities.hud, m_setup.showExScore);
        m_score->values = values;
        m_score->Update();
    }

    HudSetup m_setup;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    std::shared_ptr<const GameOffsetParams> m_offsets;
    HudDrawPriorities m_priorities;
    SharedLayer m_layer;
    SharedLayer m_ready;
    HudMyPlayerDataInStageMain m_myPanel;
    Event::GameStart m_start;
    std::array<Stamp, kStampSymbols.size()> m_stamps;
    GAMETYPES::GAMESCOREVIEWTYPE m_scoreViewType{};
    bool m_gaugeFallback = false;
    std::optional<HudPremiumFree> m_premium;
    // These four are built together, once the matching is over.
    std::optional<HudTrack> m_track;
    std::optional<HudSpeed> m_speed;
    std::optional<HudGauge> m_gauge;
    std::unique_ptr<IHudScore> m_score;
};

}  // namespace

std::shared_ptr<IGameHudView> MakeGameHudView(HudSetup setup, std::shared_ptr<const HiSpeedParams> hiSpeed,
                                              std::shared_ptr<const GameOffsetParams> offsets,
                                              PremiumOptionSource premiumOptions, const HudDrawPriorities& priorities) {
    return std::make_shared<GameHudView>(std::move(setup), std::move(hiSpeed), std::move(offsets),
                                         std::move(premiumOptions), priorities);
}

}  // namespace Game
