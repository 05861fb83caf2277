/*
 * Runs the displays of a megamix battle on four layers: the main panels, the ready intro, the
 * lottery of who goes first and the finish stamp. Handle() sends each game event to the part it
 * concerns, and Update() moves the intro along by watching which labels the layers have passed.
 * GameStart brings callbacks that Update() runs as the intro reaches their labels; the last one
 * ends the lottery, whose layer is then released. Loaded cards wait in a queue in the track
 * display until a turn takes them as its title. The own player is panel 0 throughout and the rival
 * panel 1.
 */
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "framework/frame_time.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/view/hud/megamix_hud.h"
#include "game/view/hud/megamix_jacket_preview.h"
#include "game/view/hud/megamix_music_selector.h"
#include "game/view/hud/megamix_player_panel.h"
#include "game/view/hud/megamix_track_info.h"
#include "game/view/hud/megamix_tw_gauge.h"
#include "host/zel/time.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "ui/background/menu_background.h"

namespace Game {
namespace {

using namespace Hud;

constexpr int kFinishPackage = 19;
// Milliseconds from the start of the lottery's "in" animation to its "out".
constexpr std::int64_t kLotteryMs = 2500;
// The gauge's target is a whole number of hundredths: a value of 0.5 gives 50, and since the cast
// cuts off the rest, 0.999 gives 99.
constexpr std::int32_t kGaugeScale = 100;
constexpr int kScorePlaces = 8;
/// The score's font, which the tempo's shares: the glyphs of every figure are laid out with the battle's load.
constexpr std::string_view kFigureStyle = "[f:11][sz:40]";
constexpr std::uint32_t kMainDrawFlags = 2;

// Empties the callback before running it, so it cannot run twice even if the call leads back here.
// This lets Update() call it on each frame after a label; an empty callback does nothing.
void RunOnce(std::function<void()>& callback) {
    if (callback)
        std::exchange(callback, nullptr)();
}

// The layer stands still until PlayFrom() starts it, so an intro does not run off before its
// event.
SharedLayer MakePausedLayer(int package, std::string_view symbol, QZ2D::Priority priority) {
    SharedLayer layer = Field::MakeLayer(package, symbol, priority);
    layer->Stop(true);
    return layer;
}

void PlayFrom(QZ2D::CLayer& layer, std::string_view label) {
    layer.Play(true);
    layer.SetFrameLabel(label, false, true);
}

MegamixMusicKey ToKey(const Event::MegamixCard& card) {
    return {static_cast<std::uint32_t>(card.musicId), card.key};
}

// The intro goes in steps: GameStart plays the ready layer, its last frame starts the lottery, the
// time limit sends the lottery out, and its out_end runs onReadyEnd and frees it. Until GameStart
// has come, the lottery is held back by m_started.
class MegamixHudView final : public IMegamixHudView {
public:
    // The initialisers run in the order in which the members are declared. They read m_setup, as
    // setup has been moved from by then, and the preview, the track, the gauge and the panels need
    // m_blue or m_main to be ready before them.
    MegamixHudView(MegamixHudSetup setup, std::shared_ptr<const HiSpeedParams> hiSpeed,
                   const MegamixHudPriorities& priorities)
        : m_setup(std::move(setup)),
          m_hiSpeed(std::move(hiSpeed)),
          m_priorities(priorities),
          m_blue(m_setup.ownId == m_setup.firstId),
          m_main(MakePausedLayer(kMegamixPackage, "megamix_main", priorities.select)),
          m_ready(MakePausedLayer(kReadyPackage, "ready", priorities.ready)),
          m_lottery(MakePausedLayer(kMegamixPackage, "lot_turn", priorities.ready)),
          m_finish(MakePausedLayer(kFinishPackage, "finish", priorities.background)),
          m_selector(priorities.select),
          m_preview(static_cast<std::uint32_t>(m_setup.ownId), m_blue ? kBlueSide : kRedSide, priorities.jacketEnter,
                    priorities.jacket, priorities.jacket),
          m_track(static_cast<std::uint32_t>(m_setup.ownId), !m_blue, m_main, priorities.panels, priorities.panels,
                  priorities.jacketEffect, priorities.panels),
          m_gauge(m_main, "egauge_usr"),
          m_panels{HudMegamixPlayerData(0, m_main, "player_l_usr", priorities.players, priorities.players),
                   HudMegamixPlayerData(1, m_main, "player_r_usr", priorities.players, priorities.players)} {
        m_bpm = m_setup.firstBpm;
        m_main->SetDrawFlagsB(kMainDrawFlags);
        m_main->SetVisible(true);
        // These clips start out hidden.
        for (const char* clip : {"jaket_now_1_usr", "jaket_now_2_usr", "jaket_now_3_usr", "ef_mainksg_sita_usr"})
            m_main->SetVisibleOfClipsNamed(clip, false);
        // Put at the end of its way out, so the effect does not play its entry as the battle
        // begins.
        PlayClipFrom(*m_main, "ef_main_ksg_on_usr", "ksg_ef_out_end");
        // The kastro mark waits at its way out, so that it never shows its entry before a turn arms it.
        PlayClipFrom(*m_main, "set_user", "set_out");
        // Hidden as well until the first KastroArmed event, which makes the clip visible whichever
        // way it goes.
        m_main->SetVisibleOfClipsNamed("set_user", false);
        CMenuBG2& background = CMenuBG2::GetInstance();
        // Show() gives the background its priority and HideOnly() conceals it again; Update()
        // reveals it between the intro's labels matching_in and bg_out.
        background.Show(priorities.background);
        background.HideOnly();
        // Behind the matching intro the background only darkens the field.
        background.SetColor(1.0f, 0.0f, 0.0f, 0.0f);
        GraphicUtility::SetClipSymbol(m_lottery.get(), "color_usr", kMegamixPackage,
                                      m_blue ? "lot_color_blue" : "lot_color_red");
        BindText(m_scoreText, *m_main, "mm_score_usr/score_usr", priorities.panels, {0, -4});
        BindText(m_speedText, *m_main, "hud_speed_usr/hispeed_usr", priorities.panels, {0, -4});
        ShowScore();
        // The left panel has to be set up first, because ShowCrew() for the right one may take
        // over the left one's icon. The two sides get opposite colours.
        SetUpPanel(0, m_blue);
        SetUpPanel(1, !m_blue);
    }

    ~MegamixHudView() override {
        // The background is a single instance that outlives this view, so its colour is set back
        // to plain white; otherwise the darkening from the constructor would stay for whoever
        // shows it next.
        CMenuBG2& background = CMenuBG2::GetInstance();
        background.Close();
        background.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    }

    void Update() override {
        CMenuBG2& background = CMenuBG2::GetInstance();
        background.Update();
        // Before GameStart the callbacks are empty, and afterwards each one runs on the first
        // frame past its label.
        if (m_ready->IsPastLabel("moni_in"))
            RunOnce(m_start.onMonitorIn);
        if (m_ready->IsPastLabel("hud_in"))
            RunOnce(m_start.onHudIn);
        if (m_ready->IsPastLabel("matching_in") && !m_ready->IsPastLabel("bg_out"))
            background.ShowOnly();
        // There is no wait for rivals in this view, so the intro leaves its matching loop as soon
        // as it gets there.
        if (m_ready->IsBetweenLabels("matching_loop", "matching_out"))
            PlayFrom(*m_ready, "matching_out");
        // Starts the lottery once. While it is showing, the deadline blocks a second start; after
        // the deadline is reset, the test for the label "out" does so, and after the lottery's end
        // the null pointer.
        if (m_started && m_ready->RootClip().IsLastFrame() && m_lottery && !m_lottery->IsPastLabel("out") &&
            !m_lotteryDeadline) {
            m_ready->SetVisible(false);
            PlayFrom(*m_lottery, "in");
            // Started at tick 10000, the lottery goes out on the first frame whose tick is above
            // 12500.
            m_lotteryDeadline = zel_time_tick_msec() + kLotteryMs;
        }
        if (m_ready->IsPastLabel("bg_out"))
            background.HideOnly();
        // The finish layer is made at the background's priority and rises to its own once it is
        // past "loop". The label's presence is checked before its position is asked.
        if (m_finish->RootClip().HasLabel("loop") && m_finish->IsPastLabel("loop"))
            m_finish->SetPriority(m_priorities.finish);
        if (m_lotteryDeadline && zel_time_tick_msec() > *m_lotteryDeadline) {
            PlayFrom(*m_lottery, "out");
            m_lotteryDeadline.reset();
        }
        // Waits for the callback as well as the label, so the lottery is not released before
        // onReadyEnd has been run. Since RunOnce() empties the callback, this block is entered
        // once for each GameStart at most.
        if (m_lottery && m_lottery->IsPastLabel("out_end") && m_start.onReadyEnd) {
            RunOnce(m_start.onReadyEnd);
            m_lottery.reset();
            // With the lottery gone the candidates go down beneath the players' panels.
            m_selector.SetPriority(m_priorities.background);
        }
        // Written on each frame, so a tempo change needs no call of its own. The format rounds to
        // whole beats: 149.6 shows as 150.
        m_speedText.SetTextF("[f:11][sz:40][c:FFFFFF]%.0f", static_cast<double>(m_bpm));
        m_speedText.Update();
        m_scoreText.Update();
        m_selector.Update();
        m_preview.Update();
        m_track.Update();
        for (HudMegamixPlayerData& panel : m_panels)
            panel.Update();
        // The gauge counts in nanoseconds, so the measured frame time is converted whatever its
        // own unit is.
        m_gauge.Update(
            std::chrono::duration_cast<std::chrono::nanoseconds>(framework::GetMeasuredFrameDelta()).count());
    }

    // Draws the parts that have a Draw() of their own. The gauge is not among them, as it works on
    // a clip of the main layer.
    void Draw() override {
        m_speedText.Draw();
        m_scoreText.Draw();
        m_selector.Draw();
        m_preview.Draw();
        m_track.Draw();
        for (HudMegamixPlayerData& panel : m_panels)
            panel.Draw();
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events)
            Handle(event);
    }

    const QZ2D::CLayerBase& GetMainLayer() const override { return *m_main; }

private:
    // Fills one side from its player. The side decides the clips and the data, while blue decides
    // only the textures, because the own player is on the left in either colour.
    void SetUpPanel(std::size_t side, bool blue) {
        const MegamixHudPlayer& player = m_setup.players[side];
        HudMegamixPlayerData& panel = m_panels[side];
        panel.SetName(player.name);
        panel.SetKelvance(player.kelvance);
        panel.SetAppealCard(player.appealCardId);
        panel.SetTitle(player.titleMask);
        ShowCrew(side);
        panel.SetRank(player.rank[0], player.rank[1], player.rank[2], player.rank[3]);
        const std::string path = side == 0 ? "player_l_usr" : "player_r_usr";
        m_main->SetClipTexture(path + "/topbase_usr", blue ? "topbase_blue" : "topbase_red");
        m_main->SetClipTexture(path + "/eg_eff_usr/color_usr", blue ? "eg_top_bg_blue" : "eg_top_bg_red");
        panel.SetLogoVisible(static_cast<std::int32_t>(player.logoId), player.supporter);
    }

    /// Outside a session the rival is the computer's player. Two players of one crew share its icon, read once.
    void ShowCrew(std::size_t side) {
        const MegamixHudPlayer& player = m_setup.players[side];
        const MegamixHudPlayer& first = m_setup.players[0];
        if (side == 1 && !m_setup.session)
            m_panels[side].SetCrewByName(kComputerCrewIcon);
        else if (side == 1 && player.crewId == first.crewId && player.crewVariant == first.crewVariant)
            m_panels[side].SetCrewIcon(m_panels[0].GetCrewIcon());
        else
            m_panels[side].SetCrew(player.crewId, player.crewVariant);
    }

    void ShowScore() { m_scoreText.SetText(FormatZeroPadded(m_score, kScorePlaces, kFigureStyle)); }

    // Kinds without a case are ignored. Each case reads the event as the type that belongs to its
    // kind, so the two must be changed together.
    void Handle(const FumenEvent& event) {
        switch (event.Kind()) {
            case FumenEventKind::ScoreChanged:
                m_score = event.Get<Event::ScoreChanged>().score;
                ShowScore();
                break;
            case FumenEventKind::GaugeState:
                m_gauge.SetTarget(static_cast<std::int32_t>(event.Get<Event::GaugeState>().value * kGaugeScale));
                break;
            case FumenEventKind::Ranking: {
                const auto& ranking = event.Get<Event::Ranking>();
                // While the comparison is hidden the panel gets no value instead of the gap. When
                // the comparison returns, the figure is filled by the next Ranking event.
                m_panels[ranking.isOwn ? 0 : 1].SetScore(m_differenceShown ? std::optional(ranking.gap) : std::nullopt);
                break;
            }
            case FumenEventKind::TempoChange: m_bpm = event.Get<Event::TempoChange>().tempo; break;
            case FumenEventKind::HudCommand:
                if (event.Get<Event::HudCommand>().code == Event::HudCommand::Code::In)
                    PlayFrom(*m_main, "megamix_in");
                break;
            case FumenEventKind::PlayPosition: m_track.SetProgress(event.Get<Event::PlayPosition>().progress); break;
            case FumenEventKind::GameStart:
                // Keeps the callbacks for Update(), which runs them as the intro passes their
                // labels, so they are called later and not from here.
                m_start = event.Get<Event::GameStart>();
                m_started = true;
                PlayFrom(*m_ready, "game_start");
                break;
            case FumenEventKind::ResultStamp:
                // Rewinds to the first frame before the visibility changes, so a stamp shown a
                // second time plays from its start.
                m_finish->SetFrame(0, false, true);
                m_finish->SetPlayRate(1.0f);
                m_finish->SetVisible(event.Get<Event::ResultStamp>().shown);
                break;
            case FumenEventKind::ComparisonHidden:
                m_differenceShown = !event.Get<Event::ComparisonHidden>().hidden;
                m_main->SetVisibleOfClipsNamed("hud_scoredif_usr", m_differenceShown);
                break;
            case FumenEventKind::Emotion: {
                const auto& emotion = event.Get<Event::Emotion>();
                m_panels[emotion.isOwn ? 0 : 1].SetMessage(static_cast<std::uint32_t>(emotion.index));
                break;
            }
            case FumenEventKind::ChatStamp: {
                const auto& stamp = event.Get<Event::ChatStamp>();
                m_panels[stamp.isOwn ? 0 : 1].UpdateMessage(stamp.key);
                break;
            }
            case FumenEventKind::TurnChanged: OnTurnChanged(event.Get<Event::TurnChanged>()); break;
            case FumenEventKind::KastroArmed: {
                const bool armed = event.Get<Event::KastroArmed>().armed;
                m_main->SetVisibleOfClipsNamed("set_user", true);
                // Disarming plays the way out instead of hiding the clip at once.
                PlayClipFrom(*m_main, "set_user", armed ? "set_in" : "set_out");
                break;
            }
            case FumenEventKind::HandChanged: OnHandChanged(event.Get<Event::HandChanged>()); break;
            case FumenEventKind::MirrorChanged:
                m_main->SetVisibleOfClipsNamed("mirror_usr", event.Get<Event::MirrorChanged>().mirror);
                break;
            case FumenEventKind::CardSelected:
                // The index may be missing or negative, which means that there is nothing to
                // select; the sign is tested before the cast, which would turn -1 into a huge
                // index.
                if (const auto index = event.Get<Event::CardSelected>().index; index && *index >= 0)
                    m_selector.Select(static_cast<std::uint32_t>(*index));
                break;
            case FumenEventKind::CardLoaded: OnCardLoaded(event.Get<Event::CardLoaded>()); break;
            case FumenEventKind::TurnDecided: OnTurnDecided(event.Get<Event::TurnDecided>()); break;
            case FumenEventKind::KastroLevels: OnKastroLevels(event.Get<Event::KastroLevels>()); break;
            default: break;
        }
    }

    // A turn takes the next waiting title, unless the last card to load has already been shown
    // straight away. If card A loads first, its title shows at once and m_takeNextTrack becomes
    // false; B then waits. The next turn keeps A and sets the flag, and the turn after it shows B.
    void OnTurnChanged(const Event::TurnChanged& turn) {
        m_preview.Step();
        if (m_takeNextTrack && !m_track.pendingTracks.empty()) {
            m_track.SetTitle(m_track.pendingTracks.front());
            m_track.pendingTracks.pop_front();
        }
        m_takeNextTrack = true;
        m_track.SetTurn(turn.segment);
        // A turn without an owner counts as the own one for the texture, but the line below hides
        // the clip in that case.
        const bool mine = !turn.owner || *turn.owner == m_setup.ownId;
        m_main->SetClipTexture("text_next", mine ? "text_next_you" : "text_next_rival");
        m_main->SetVisibleOfClipsNamed("text_next", turn.owner.has_value());
        // The lottery layer is null once the intro is over, while turns go on changing.
        if (m_lottery)
            m_lottery->SetClipTexture("text_usr", turn.isMyTurn ? "text_your_senkou" : "text_your_koukou");
    }

    // Shows at most kPanelCount cards, as the selector has no more panels, and drops the rest of
    // the hand. The first card starts out selected; later CardSelected events move the choice.
    void OnHandChanged(const Event::HandChanged& hand) {
        if (!hand.maySelect) {
            m_selector.Close();
            return;
        }
        std::vector<MegamixMusicKey> choices;
        for (const Event::MegamixCard& card : hand.hand) {
            if (choices.size() == HudMegamixMusicSelector::kPanelCount)
                break;
            choices.push_back(ToKey(card));
        }
        m_selector.Show(choices);
        if (!choices.empty())
            m_selector.Select(0);
    }

    // Each loaded card goes to the preview and into the queue. The title changes here only for the
    // first card of the battle or when the track display wants one; otherwise the card waits for a
    // turn.
    void OnCardLoaded(const Event::CardLoaded& loaded) {
        const MegamixMusicKey key = ToKey(loaded.card);
        m_preview.Request(static_cast<std::uint32_t>(loaded.playerId), key);
        m_track.pendingTracks.push_back(key);
        if (m_track.titleWanted || !m_titleShown) {
            m_track.titleWanted = false;
            m_titleShown = true;
            // Takes the front and not the new key, so that cards that were already waiting keep
            // their order. The queue cannot be empty here, as a card has just been added.
            m_track.SetTitle(m_track.pendingTracks.front());
            m_track.pendingTracks.pop_front();
            // The title for the coming turn is already on show, so the next TurnChanged must not
            // take another one from the queue.
            m_takeNextTrack = false;
        }
    }

    // Negative figures become 0 before the cast, as -1 would turn into 4294967295 in an unsigned
    // number.
    void OnTurnDecided(const Event::TurnDecided& decided) {
        std::array<std::uint32_t, HudMegamixTrackInfo::kPlayers> points{};
        std::array<std::uint32_t, HudMegamixTrackInfo::kPlayers> levels{};
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] = static_cast<std::uint32_t>(std::max(decided.totalPoints[i], 0));
            levels[i] = static_cast<std::uint32_t>(std::max(decided.kastroLevels[i], 0));
        }
        m_track.SetTurnResult(points, levels);
    }

    void OnKastroLevels(const Event::KastroLevels& kastro) {
        std::map<std::uint32_t, std::uint32_t> activations;
        std::int32_t own = 0;
        std::int32_t other = 0;
        // Any player who is not the own one counts as the other side. A side that the event does
        // not mention stays at 0, which hides its effect and sets its panel's level to 0.
        for (const auto& [player, level] : kastro.levels) {
            activations[static_cast<std::uint32_t>(player)] = static_cast<std::uint32_t>(level);
            (player == m_setup.ownId ? own : other) = level;
        }
        m_track.SetTwdActivations(activations);
        m_main->SetClipVisible("mm_score_usr/score_bar_usr/vsgauge_l_usr/eg_eff_usr", own != 0);
        m_main->SetClipVisible("mm_score_usr/score_bar_usr/vsgauge_r_usr/eg_eff_usr", other != 0);
        m_panels[0].SetLevel(own);
        m_panels[1].SetLevel(other);
    }

    // The order of the members matters: the constructor's initialisers use m_setup, m_blue and
    // m_main for members declared below them.
    MegamixHudSetup m_setup;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    MegamixHudPriorities m_priorities;
    bool m_blue;
    SharedLayer m_main;
    SharedLayer m_ready;
    // Null after the intro, so code that runs later in the battle checks it.
    SharedLayer m_lottery;
    SharedLayer m_finish;
    HudMegamixMusicSelector m_selector;
    HudMegamixJacketPreview m_preview;
    HudMegamixTrackInfo m_track;
    HudMegamixTwGauge m_gauge;
    std::array<HudMegamixPlayerData, 2> m_panels;
    CKazariFont m_scoreText;
    CKazariFont m_speedText;
    Event::GameStart m_start;
    // Holds a value only while the lottery is on show, and so also tells Update() that it has
    // started.
    std::optional<std::int64_t> m_lotteryDeadline;
    float m_bpm = 0.0f;
    std::int32_t m_score = 0;
    bool m_started = false;
    bool m_differenceShown = true;
    bool m_titleShown = false;
    // True when the next turn has to fetch its title from the queue; OnCardLoaded() clears it
    // after showing a title ahead of the turn.
    bool m_takeNextTrack = false;
};

}  // namespace

// Uses the same name markup as the panels and the same figure style as the score. If either style
// changed in one place alone, the glyphs laid out here would not be the ones drawn.
void LayOutMegamixHudGlyphs(const MegamixHudSetup& setup) {
    FontSet& font = FontEx::GetStaticFontSet();
    for (const MegamixHudPlayer& player : setup.players)
        font.LayoutText(HudMegamixPlayerData::MakeNameText(player.name));
    font.LayoutText(FormatZeroPadded(kEveryFigure, 0, kFigureStyle));
}

void PrepareMegamixHudGlyphs(std::span<const MegamixMusicKey> cards) {
    HudMegamixTrackInfo::PrepareGlyphs(cards);
    HudMegamixMusicSelector::PrepareGlyphs(cards);
    HudMegamixPlayerData::PrepareKelvanceGlyphs();
}

std::shared_ptr<IMegamixHudView> MakeMegamixHudView(MegamixHudSetup setup, std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                    const MegamixHudPriorities& priorities) {
    // Both packages are loaded before the view is built, because its constructor makes layers from
    // the megamix package at once.
    GraphicUtility::LoadIfs(kMegamixPackage);
    GraphicUtility::LoadIfs(kMegamixExtraPackage);
    return std::make_shared<MegamixHudView>(std::move(setup), std::move(hiSpeed), priorities);
}

}  // namespace Game
