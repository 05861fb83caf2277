/*
 * Runs the HUD of one play: it builds the layers and player panels at construction, then takes the
 * play's events in Process, advances everything in Update and draws the panels and texts in Draw.
 * The track, speed, gauge and score panels come later, when the matching finishes, so the code
 * that feeds them first checks that they exist. Rivals are found through a map from player id to
 * panel slot, which the league modes fill at construction and a normal play fills as rivals join.
 * The ready animation is polled by its labels, and passing one fires the start callbacks and shows
 * or hides the background. PrepareGameHudLayers names the layers that the view will make.
 */
#include <map>
#include <utility>

#include "game/core/events/chart_events.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/view/hud/league_panel.h"
#include "game/view/hud/panels.h"
#include "game/view/hud/player_panel.h"
#include "game/view/hud/score_panel.h"
#include "game/view/hud/versus_gauge.h"
#include "gamedata/text/localized_text.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/plain_sprite.h"
#include "ui/background/menu_background.h"

namespace Game {
namespace {

using namespace Hud;

constexpr int kWindowPackage = 322;
// Bounds both m_otherPanels and the slots handed out in m_playerSlots, so a slot found in the map
// is a valid index into the array.
constexpr std::size_t kRivalPanels = 3;
constexpr std::uint32_t kBackdropColour = 0xFF0B1026;
constexpr QZ2D::Size kScreenSize{1080, 1920};

/// By Event::ResultStamp::Type.
constexpr std::array kStampSymbols = {"complete", "crash", "saved", "ultimate", "perfect", "perfect_s", "finish"};
/// From Event::HudCommand::Code::Out1 on.
constexpr std::array kCommandLabels = {"hud1_out",  "hud2_out",      "hud3_out",     "hud4_out",
                                       "hud5_out",  "hud_harf",      "hud_harf_out", "hud_feint",
                                       "hud_harf2", "hud_harf2_out", "hud_return"};
// Indexed by the value of GameHudMode, so the order must stay that of the enum.
constexpr std::array kHudSymbols = {"hud_main", "hud_main_single", "hud_main_tag"};
constexpr std::array kRivalMonitors = {"top_frame_usr/monitor01_usr", "top_frame_usr/monitor02_usr",
                                       "top_frame_usr/monitor03_usr"};
// The order matters: BuildLeague takes the first two for the own player, and BuildOtherPanels
// walks all four with a counter that runs on from the first team into the second.
constexpr std::array kTagMonitors = {"top_frame_usr/monitor_left_outside_usr", "top_frame_usr/monitor_left_inside_usr",
                                     "top_frame_usr/monitor_right_outside_usr",
                                     "top_frame_usr/monitor_right_inside_usr"};
// The constructor hides all of these whatever the mode; the panels that are in use become visible
// again later.
constexpr std::array kAllMonitors = {"top_frame_usr/monitor01_usr",           "top_frame_usr/monitor02_usr",
                                     "top_frame_usr/monitor03_usr",           "top_frame_usr/monitor_left_usr",
                                     "top_frame_usr/monitor_right_usr",       "top_frame_usr/monitor_left_outside_usr",
                                     "top_frame_usr/monitor_left_inside_usr", "top_frame_usr/monitor_right_outside_usr",
                                     "top_frame_usr/monitor_right_inside_usr"};

// A mode beyond the table takes the last symbol: 7 gives min(7, 2) = 2, "hud_main_tag".
const char* GetHudSymbol(GameHudMode mode) {
    return kHudSymbols[std::min(static_cast<std::size_t>(mode), kHudSymbols.size() - 1)];
}

// The backup flag changes the name for Excessive alone. Kinds without a case of their own share
// the effective gauge's texture.
const char* GetGaugeNameTexture(GaugeKind kind, bool backupGauge) {
    switch (kind) {
        case GaugeKind::SkillAnalyzer: return "gauge_permissiv";
        case GaugeKind::Excessive: return backupGauge ? "gauge_excessive_ars" : "gauge_excessive";
        case GaugeKind::HexadicRate: return "gauge_hexadicrate";
        case GaugeKind::ExSkillAnalyzer: return "gauge_god";
        default: return "gauge_effective";
    }
}

// The callback is emptied before it is called, not after. A callback that comes back here finds
// nothing to run, and one that stores a new function in the same place does not have it wiped on
// return. An empty callback is skipped, which lets FollowReady call this in each frame after a
// label has passed.
void RunOnce(std::function<void()>& callback) {
    if (callback)
        std::exchange(callback, nullptr)();
}

// The layer is stopped as soon as it is made, so it stands still until an event starts it.
SharedLayer MakePausedLayer(int package, std::string_view symbol, QZ2D::Priority priority) {
    SharedLayer layer = Field::MakeLayer(package, symbol, priority);
    layer->Stop(true);
    return layer;
}

void PlayFrom(QZ2D::CLayer& layer, const char* label) {
    layer.Play(true);
    layer.SetFrameLabel(label, false, true);
}

/// A plain ground over the whole screen, behind the count-in.
class Backdrop {
public:
    // Starts hidden; FollowReady shows it at "matching_in" and hides it again at "bg_out".
    explicit Backdrop(QZ2D::Priority priority) : m_ground(kBackdropColour, kScreenSize, priority) { SetVisible(false); }
    void SetVisible(bool visible) { m_ground.Sprite().SetVisible(visible); }

private:
    QZ2D::CPlainSprite m_ground;
};

// The panels and texts work on clips inside m_layer, which is therefore declared, and so built,
// before them. Panels that may be absent are optionals or null pointers, and each use tests them.
class GameHudView final : public IGameHudView {
public:
    GameHudView(GameHudMode mode, HudSetup setup, std::shared_ptr<const HiSpeedParams> hiSpeed,
                std::shared_ptr<const GameOffsetParams> offsets, PremiumOptionSource premiumOptions,
                const HudDrawPriorities& priorities)
        : m_mode(mode),
          m_setup(std::move(setup)),
          m_hiSpeed(std::move(hiSpeed)),
          m_offsets(std::move(offsets)),
          m_priorities(priorities),
          m_layer(MakePausedLayer(kHudPackage, GetHudSymbol(mode), priorities.hud)),
          m_ready(MakePausedLayer(kReadyPackage, "ready", priorities.ready)),
          m_wait(MakePausedLayer(kWindowPackage, "win_connect", priorities.panelFront)) {
        // Holds the HUD's animation until HudCommand's In sets the rate to 1 in Obey.
        m_layer->SetPlayRate(0);
        m_myPanel = std::make_shared<HudMyPlayerDataInStageMain>(m_layer, "stagemain_mine_usr", priorities.panelFront,
                                                                 priorities.panelBack, true);
        // Must come before the own player is shown, since m_leaguePanel stays null until
        // BuildLeague has run.
        if (m_mode != GameHudMode::Normal)
            BuildLeague();
        ShowOwnPlayer(*m_myPanel);
        if (m_leaguePanel)
            ShowOwnPlayer(*m_leaguePanel);
        BuildOtherPanels();
        if (m_setup.hideTopFrame)
            m_layer->SetClipVisible("top_frame_usr", false);
        // A HexadicRate play gets neither background. Both m_menuBackground and m_backdrop then
        // stay unset, which is why later code tests each of them.
        if (m_setup.gauge.kind != GaugeKind::HexadicRate)
            BuildBackground();
        for (std::size_t i = 0; i < m_stamps.size(); ++i)
            m_stamps[i].layer = MakePausedLayer(kStampPackage, kStampSymbols[i], priorities.backdrop);
        m_layer->SetClipTexture("hud_gauge_usr", GetGaugeNameTexture(m_setup.gauge.kind, m_setup.backupGauge));
        // This also hides the monitor of the own league panel; Update makes that one visible
        // again. The rivals' monitors wait for Join.
        for (const char* monitor : kAllMonitors)
            m_layer->SetClipVisible(monitor, false);
        BindText(m_waitText, *m_wait, "text_usr", priorities.panelFront, {});
        m_waitText.SetText(GetLocalizedText(gamedata::TextId::WaitingForOpponents));
        for (const char* clip : {"pt_sousa_usr", "pt_timer_usr", "pt_option_usr"})
            m_layer->SetClipVisible(clip, m_setup.premiumTime);
        // The option source is moved away here, so it can be used just this once.
        if (m_setup.premiumTime)
            m_premium.emplace(m_layer, "pt_timer_usr", "pt_option_usr", std::move(premiumOptions),
                              priorities.panelFront);
        for (const char* clip : {"blpass_ef_usr", "blpass_base_usr"})
            m_layer->SetClipVisible(clip, false);
    }

    // CMenuBG2 is a single instance that does not belong to this view, so it is closed only if
    // BuildBackground showed it.
    ~GameHudView() override {
        if (m_menuBackground)
            CMenuBG2::GetInstance().Close();
    }

    // FollowReady goes first, so whatever its callbacks change is in place before the panels
    // update in the same frame.
    void Update() override {
        if (m_menuBackground)
            CMenuBG2::GetInstance().Update();
        FollowReady();
        for (Stamp& stamp : m_stamps)
            FollowStamp(stamp);
        ForEachPanel([](auto& panel) { panel.Update(); });
        if (m_versus)
            m_versus->Update();
        // Set in each frame because the constructor hid all monitors, this panel's among them, and
        // no event shows it.
        if (m_leaguePanel)
            m_leaguePanel->SetVisible(true);
        ForEachPlayerPanel([](IHudPlayerData& panel) { panel.Update(); });
        m_waitText.Update();
    }

    void Draw() override {
        ForEachPanel([](auto& panel) { panel.Draw(); });
        if (m_versus)
            m_versus->diffText.Draw();
        ForEachPlayerPanel([](IHudPlayerData& panel) { panel.Draw(); });
        m_waitText.Draw();
    }

    // Events are handled strictly in order, each one completely before the next. A score that
    // follows MatchingFinished in the same batch therefore reaches the panels which that event has
    // just built.
    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            ProcessStaging(event);
            ProcessPlayers(event);
            ProcessValues(event);
        }
    }

private:
    // The layer lasts as long as the view, while the calls are replaced each time the stamp
    // starts. `calls.finished` is a plain pointer to the sender's flag, so the flag must live
    // until FollowStamp has written it.
    struct Stamp {
        SharedLayer layer;
        Event::ResultStamp calls;
    };

    // A setting of its own, not derived from m_mode: the mode decides which panels exist, and this
    // one just the priority of a looping stamp.
    bool IsLeaguePlay() const { return m_setup.leaguePlay; }

    // The panels have unrelated types, so the visitor must be a generic callable such as a lambda
    // taking auto&. Those not built yet are skipped, which makes this callable before the matching
    // is over.
    template <class Visit>
    void ForEachPanel(Visit visit) {
        if (m_track)
            visit(*m_track);
        if (m_speed)
            visit(*m_speed);
        if (m_score)
            visit(*m_score);
        if (m_gauge)
            visit(*m_gauge);
        if (m_premium)
            visit(*m_premium);
    }

    // Visits through the common interface. The own panel always exists; the league panel and the
    // rivals' slots may be null, as in a one against one match, where two of the three slots stay
    // empty.
    template <class Visit>
    void ForEachPlayerPanel(Visit visit) {
        visit(*m_myPanel);
        if (m_leaguePanel)
            visit(*m_leaguePanel);
        for (const auto& panel : m_otherPanels) {
            if (panel)
                visit(*panel);
        }
    }

    void BuildLeague() {
        // Without a player id the own player counts as id 0 here and in BuildOtherPanels; the two
        // must agree, or the own player would also be given a rival's panel.
        const std::int32_t ownId = m_setup.playerId.value_or(0);
        if (m_mode == GameHudMode::LeagueSingle) {
            m_leaguePanel = std::make_shared<HudPlayerDataInXRG>(
                LeaguePanelSide::SingleLeft, m_layer, "top_frame_usr/monitor_left_usr", m_priorities.panelFront, true);
        } else {
            const auto& first = m_setup.teams[0].playerIds;
            const bool inFirst = std::find(first.begin(), first.end(), ownId) != first.end();
            const auto& own = inFirst ? first : m_setup.teams[1].playerIds;
            // The own player takes the outer left monitor when first in the team's list, and the
            // inner one otherwise. With ids {7, 9}, player 7 sits outside and player 9 inside. An
            // empty list gives the outer one.
            const char* clip = own.empty() || own.front() == ownId ? kTagMonitors[0] : kTagMonitors[1];
            m_leaguePanel = std::make_shared<HudPlayerDataInXRG>(LeaguePanelSide::TagLeft, m_layer, clip,
                                                                 m_priorities.panelFront, true);
        }
        m_leaguePanel->SetScore(0);
        // The same flag chooses between score and EX score in ProcessValues. Both places must
        // follow it, so that the versus gauge is set up for the kind of value it is later fed.
        const bool ex = m_setup.exScoreMatch;
        m_versus.emplace(m_layer, m_priorities.panelFront, static_cast<std::uint32_t>(ownId), ex ? 5 : 8,
                         ex ? 100 : 500000, m_setup.teams[0], m_setup.teams[1]);
    }

    // Called for the stage panel and, in a league match, for the league panel too, so both show
    // the same player data.
    void ShowOwnPlayer(IHudPlayerData& panel) const {
        const gamedata::PlayerDisplayData& player = m_setup.player;
        panel.SetName(player.name);
        panel.SetKelvance(player.kelvance);
        panel.SetAppealCard(player.appealCardId);
        panel.SetTitle(player.creatorItemMask);
        panel.SetRank(player.skillLevel, player.skillNameId, player.skillType, player.skillMedal);
        panel.SetCrew(player.crewId, player.crewCostume);
        panel.SetArenaRank(player.arenaRank);
        // A pro team takes precedence over a supported one: proTeamId 5 shows logo 5 as a member,
        // while proTeamId 0 with supportTeamId 3 shows logo 3 as a supporter.
        const bool supporter = player.proTeamId == 0;
        panel.SetLogoVisible(supporter ? player.supportTeamId : player.proTeamId, supporter);
    }

    // In the league modes the ids get their slots here, so Join later finds them in the map. In a
    // normal play the three panels are made without ids, and Join assigns them in the order of
    // arrival. All start hidden until a join fills them.
    void BuildOtherPanels() {
        const QZ2D::Priority front = m_priorities.panelFront;
        if (m_mode == GameHudMode::LeagueSingle) {
            m_otherPanels[0] = std::make_shared<HudPlayerDataInXRG>(LeaguePanelSide::SingleRight, m_layer,
                                                                    "top_frame_usr/monitor_right_usr", front, true);
            m_otherPanels[0]->SetVisible(false);
            const auto& ownList = m_setup.teams[0].playerIds;
            const bool inFirst =
                std::find(ownList.begin(), ownList.end(), m_setup.playerId.value_or(0)) != ownList.end();
            const auto& rivals = m_setup.teams[inFirst ? 1 : 0].playerIds;
            // Without a listed rival, id 1 gets the slot. As slot 0 is taken from the start, any
            // other id that joins gets a slot without a panel in this mode, and Join leaves it at
            // that.
            m_playerSlots[rivals.empty() ? 1 : rivals.front()] = 0;
        } else if (m_mode == GameHudMode::LeagueTag) {
            std::size_t monitor = 0;
            for (std::size_t team = 0; team < m_setup.teams.size(); ++team) {
                for (const std::int32_t id : m_setup.teams[team].playerIds) {
                    // Slots count the rivals while `monitor` counts all players, so the own player
                    // uses up a monitor but no slot. With teams {1, 2} and {3, 4} and own id 1,
                    // player 2 gets slot 0 on monitor 1, player 3 slot 1 on monitor 2 and player 4
                    // slot 2 on monitor 3.
                    const std::size_t slot = m_playerSlots.size();
                    const char* clip = monitor < kTagMonitors.size() ? kTagMonitors[monitor] : nullptr;
                    ++monitor;
                    if (id == m_setup.playerId.value_or(0) || !clip || slot >= kRivalPanels)
                        continue;
                    const auto side = team == 0 ? LeaguePanelSide::TagLeft : LeaguePanelSide::TagRight;
                    m_otherPanels[slot] = std::make_shared<HudPlayerDataInXRG>(side, m_layer, clip, front, true);
                    m_otherPanels[slot]->SetVisible(false);
                    m_playerSlots[id] = slot;
                }
            }
        } else {
            for (std::size_t slot = 0; slot < kRivalPanels; ++slot) {
                m_otherPanels[slot] = std::make_shared<HudRivalDataInStageMain>(m_layer, kRivalMonitors[slot], front,
                                                                                m_priorities.panelBack, true);
                m_otherPanels[slot]->SetVisible(false);
            }
        }
    }

    // Makes one of two backgrounds, hidden for now. The menu background is shown and hidden at
    // once, so that ShowOnly and HideOnly suffice from then on; the flag commits the destructor to
    // closing it.
    void BuildBackground() {
        if (!m_setup.skipMatchingWait) {
            CMenuBG2& background = CMenuBG2::GetInstance();
            background.Show(m_priorities.backdrop);
            background.HideOnly();
            m_menuBackground = true;
        } else {
            m_backdrop.emplace(m_priorities.backdrop);
        }
    }

    // Called in each frame and works from what the ready animation has passed, so a label skipped
    // between two frames still counts. Each callback is emptied as it runs and is armed again by
    // the next GameStart.
    void FollowReady() {
        if (m_ready->IsPastLabel("moni_in"))
            RunOnce(m_start.onMonitorIn);
        if (m_ready->IsPastLabel("hud_in"))
            RunOnce(m_start.onHudIn);
        // The callback doubles as the mark that this step is still due: RunOnce empties it, so the
        // block runs once per start. A start that brings no onMatchingIn shows no background
        // either.
        if (m_start.onMatchingIn && m_ready->IsPastLabel("matching_in")) {
            RunOnce(m_start.onMatchingIn);
            if (m_menuBackground) {
                // The menu background was given the backdrop priority, the same that the stamps
                // have held since the start, so the stamps move to a priority of their own before
                // it appears.
                for (Stamp& stamp : m_stamps)
                    stamp.layer->SetPriority(m_priorities.stampFront);
                CMenuBG2::GetInstance().ShowOnly();
                m_backgroundShown = true;
            }
            if (m_backdrop)
                m_backdrop->SetVisible(true);
        }
        // Leaves the waiting loop without a MatchingFinished event. The play panels are not built
        // by this; they still need that event.
        if (m_setup.skipMatchingWait && m_ready->IsBetweenLabels("matching_loop", "matching_out"))
            PlayFrom(*m_ready, "matching_out");
        // A ready animation that could not be built has nothing to play out, so the play starts at once.
        const QZ2D::CMovieClip& readyClip = m_ready->RootClip();
        if (m_start.onReadyEnd && (!readyClip.IsBound() || readyClip.IsLastFrame())) {
            RunOnce(m_start.onReadyEnd);
            m_ready->SetVisible(false);
        }
        // An animation without "bg_out" enters here in each frame, so a background shown above
        // goes again within the same call. The exchange limits HideOnly to once per showing.
        if (!m_ready->RootClip().HasLabel("bg_out") || m_ready->IsPastLabel("bg_out")) {
            if (std::exchange(m_backgroundShown, false))
                CMenuBG2::GetInstance().HideOnly();
            if (m_backdrop)
                m_backdrop->SetVisible(false);
        }
    }

    // The poll gets the layer in each frame until it returns true, and is then dropped. Passing
    // "end" drops it as well, whatever it last returned.
    void FollowStamp(Stamp& stamp) {
        if (stamp.calls.poll && stamp.calls.poll(stamp.layer.get()))
            stamp.calls.poll = nullptr;
        QZ2D::CMovieClip& root = stamp.layer->RootClip();
        // A label at frame 0 is treated as absent, so such a stamp is never ended here. The branch
        // is entered again in later frames, but the exchange lets the finished flag be written
        // just once.
        if (root.GetLabelFrame("end") != 0 && stamp.layer->IsPastLabel("end")) {
            stamp.layer->SetVisible(false);
            stamp.calls.poll = nullptr;
            if (bool* const finished = std::exchange(stamp.calls.finished, nullptr))
                *finished = true;
        } else if (root.GetLabelFrame("loop") != 0 && stamp.layer->IsPastLabel("loop") && !m_playerSlots.empty()) {
            stamp.layer->SetPriority(IsLeaguePlay() ? m_priorities.stampFront : m_priorities.stampLoop);
        }
    }

    // An event is of one type, so at most one branch runs. The score view is the exception in
    // form: its type is compared in the condition, and an unchanged view falls through without
    // effect.
    void ProcessStaging(const FumenEvent& event) {
        if (const auto* start = event.As<Event::GameStart>()) {
            // The copy replaces all callbacks at once. Those left over from an earlier start are
            // lost, and the labels in FollowReady can fire anew.
            m_start = *start;
            PlayFrom(*m_ready, "game_start");
            for (Stamp& stamp : m_stamps)
                stamp.layer->SetPriority(m_priorities.backdrop);
        } else if (event.As<Event::MatchingFinished>()) {
            PlayFrom(*m_ready, "matching_out");
            BuildPlayPanels();
        } else if (const auto* command = event.As<Event::HudCommand>()) {
            Obey(command->code);
        } else if (const auto* result = event.As<Event::ResultStamp>()) {
            StartStamp(*result);
        } else if (const auto* target = event.As<Event::TargetScore>()) {
            m_myPanel->SetScore(target->difference);
            m_myPanel->SetRanking(target->ranking);
        } else if (const auto* view = event.As<Event::ScoreView>(); view && view->type != m_scoreViewType) {
            // The type is stored before BuildScore, which reads it. The values of the old panel
            // carry over, so switching the view in mid-play does not lose the score. Before the
            // matching is over this already makes a score panel with default values, which
            // BuildPlayPanels later replaces.
            m_scoreViewType = view->type;
            BuildScore(m_score ? m_score->values : ScoreValues{});
        } else if (const auto* display = event.As<Event::ExScoreDisplay>()) {
            ShowExScore(display->enabled);
        }
    }

    /// The world settles the EX score's display at each start, after the view was made.
    void ShowExScore(bool shown) {
        // The setting is stored even while there is no score panel, so that BuildPlayPanels finds
        // it. A panel that exists is rebuilt with its values, but only when the setting has really
        // changed.
        if (std::exchange(m_setup.showExScore, shown) != shown && m_score)
            BuildScore(m_score->values);
    }

    // Null both for an unknown id and for a slot that has no panel in this mode, so callers must
    // test the result.
    IHudPlayerData* FindPlayerPanel(std::int32_t playerId) const {
        const auto slot = m_playerSlots.find(playerId);
        return slot == m_playerSlots.end() ? nullptr : m_otherPanels[slot->second].get();
    }

    // Own messages appear on the league panel where there is one, and on the stage panel
    // otherwise.
    IHudPlayerData* FindMessagePanel(bool isOwn, std::int32_t playerId) const {
        if (isOwn)
            return m_leaguePanel ? static_cast<IHudPlayerData*>(m_leaguePanel.get()) : m_myPanel.get();
        return FindPlayerPanel(playerId);
    }

    void ProcessPlayers(const FumenEvent& event) {
        if (const auto* joined = event.As<Event::RivalJoined>()) {
            Join(*joined);
        } else if (const auto* score = event.As<Event::RivalScore>()) {
            if (IHudPlayerData* panel = FindPlayerPanel(score->playerId))
                panel->SetScore(score->score);
        } else if (const auto* gauge = event.As<Event::RivalGauge>()) {
            if (IHudPlayerData* panel = FindPlayerPanel(gauge->playerId)) {
                if (gauge->switchedToBackup)
                    panel->SetGaugeType(0);
                panel->SetGauge(gauge->value);
            }
        } else if (const auto* ranking = event.As<Event::Ranking>()) {
            // The own rank in a league match goes to the league panel alone. Any other ranking
            // also hands its gap to the versus gauge under the player's id, even if that player
            // has no panel.
            if (ranking->isOwn && m_leaguePanel) {
                m_leaguePanel->SetRanking(ranking->rank);
            } else {
                if (IHudPlayerData* panel = FindPlayerPanel(ranking->playerId))
                    panel->SetRanking(ranking->rank);
                if (m_versus)
                    m_versus->SetScore(static_cast<std::uint32_t>(ranking->playerId), ranking->gap);
            }
        } else if (const auto* emotion = event.As<Event::Emotion>()) {
            if (IHudPlayerData* panel = FindMessagePanel(emotion->isOwn, emotion->playerId))
                panel->SetMessage(static_cast<std::uint32_t>(emotion->index));
        } else if (const auto* stamp = event.As<Event::ChatStamp>()) {
            if (IHudPlayerData* panel = FindMessagePanel(stamp->isOwn, stamp->playerId))
                panel->UpdateMessage(stamp->key);
        }
    }

    /// A fourth player has no panel: the events of that player change nothing.
    void Join(const Event::RivalJoined& joined) {
        // Slots are never given back, so the size of the map is the next free one: ids 5, 8 and 5
        // again yield slots 0, 1 and 0. A player who joins twice refreshes the same panel.
        auto slot = m_playerSlots.find(joined.playerId);
        if (slot == m_playerSlots.end()) {
            if (m_playerSlots.size() >= kRivalPanels)
                return;
            slot = m_playerSlots.emplace(joined.playerId, m_playerSlots.size()).first;
        }
        IHudRivalDataInStageMain* panel = m_otherPanels[slot->second].get();
        if (!panel)
            return;
        panel->SetAppealCard(joined.appealCardId);
        panel->SetName(joined.name);
        panel->SetKelvance(static_cast<std::uint32_t>(joined.kelvance));
        const ChartLevel chart = GetJoinedChart(m_setup.chart, joined.difficulty);
        panel->SetChartLevel(static_cast<std::uint32_t>(chart.difficultyType), static_cast<std::uint32_t>(chart.level));
        panel->SetRank(joined.skillLevel, joined.skillNameId, joined.skillType, joined.skillClearLevel);
        if (joined.isComputer)
            panel->SetCrewByName(kComputerCrewIcon);
        else
            panel->SetCrew(static_cast<std::uint32_t>(joined.crewId), static_cast<std::uint32_t>(joined.crewVariant));
        panel->SetArenaRank(static_cast<std::uint32_t>(joined.arenaRank));
        panel->SetGaugeType(static_cast<std::uint32_t>(joined.gauge.kind));
        // The rival's gauge starts where its own kind and level begin, until the first RivalGauge
        // event brings a real value.
        panel->SetGauge(GetGaugeParams(joined.gauge).startValue);
        panel->SetScore(0);
        panel->SetTitle(joined.creatorItemMask);
        panel->SetLogoVisible(joined.teamLogoId, joined.isSupporter);
        // Comes last, so that the panel appears with all of this player's data and not with what
        // it held before.
        panel->SetVisible(true);
    }

    // The league panel and versus gauge exist from construction and so take values at any time.
    // The score, speed and track panels drop whatever arrives before they are built.
    void ProcessValues(const FumenEvent& event) {
        if (const auto* gauge = event.As<Event::GaugeState>()) {
            ShowGauge(*gauge);
        } else if (const auto* score = event.As<Event::ScoreChanged>()) {
            // In a match ranked by the EX score both sides must be compared in that unit, so it
            // takes the place of the normal score on the league panel and the versus gauge. The
            // own score panel receives both.
            const std::int32_t shared = m_setup.exScoreMatch ? score->exScore : score->score;
            if (m_leaguePanel)
                m_leaguePanel->SetScore(shared);
            if (m_versus)
                m_versus->myScore = shared;
        } else if (event.As<Event::ChartReset>()) {
            if (m_leaguePanel) {
                m_leaguePanel->SetScore(0);
                m_leaguePanel->SetGaugeType(static_cast<std::uint32_t>(m_setup.gauge.kind));
                m_leaguePanel->SetGauge(0);
            }
            if (m_versus)
                m_versus->Reset();
        }
        if (m_score) {
            // ScoreChanged assigns the whole struct, so maxChain is passed back in to survive it.
            // ChartReset does the reverse: it keeps maxMinus and returns everything else to its
            // defaults.
            ScoreValues& values = m_score->values;
            if (const auto* chain = event.As<Event::ChainChanged>())
                values.maxChain = chain->maxChain;
            else if (const auto* score = event.As<Event::ScoreChanged>())
                values = {score->score, score->exScore, score->lostExScore, values.maxChain};
            else if (event.As<Event::ChartReset>())
                values = {.maxMinus = values.maxMinus};
        }
        if (const auto* tempo = event.As<Event::TempoChange>(); tempo && m_speed) {
            m_speed->bpm = tempo->tempo;
        } else if (const auto* notice = event.As<Event::TempoNotice>(); notice && m_speed) {
            m_speed->nextBpm = notice->tempo;
            m_speed->changeFactor = notice->speedFactor;
            m_speed->changeCountdown = notice->lead;
        } else if (const auto* position = event.As<Event::PlayPosition>(); position && m_track) {
            m_track->progress = position->progress;
        }
    }

    // A rebuild happens only when the backup state changes. The flag is set first because
    // BuildGauge and CurrentGauge read it, and it is set even without a gauge panel, so that one
    // built later has the right kind. The value follows the rebuild, since it must go to the new
    // panel.
    void ShowGauge(const Event::GaugeState& gauge) {
        if (gauge.onBackupGauge != m_gaugeFallback) {
            m_gaugeFallback = gauge.onBackupGauge;
            if (m_gauge)
                BuildGauge();
            if (m_leaguePanel)
                m_leaguePanel->SetGaugeType(static_cast<std::uint32_t>(CurrentGauge().kind));
        }
        if (m_gauge)
            m_gauge->SetTarget(gauge.value);
        if (m_leaguePanel)
            m_leaguePanel->SetGauge(gauge.value);
    }

    void Obey(Event::HudCommand::Code code) {
        using Code = Event::HudCommand::Code;
        // The subtraction is unsigned, so a code below Out1 wraps round: one less gives
        // 4294967295, which fails the size test below. Out1 itself gives 0, "hud1_out".
        const std::uint32_t index = static_cast<std::uint32_t>(code) - static_cast<std::uint32_t>(Code::Out1);
        if (code == Code::Rewind) {
            m_layer->Stop(true);
            m_layer->SetFrame(0, false, false);
        } else if (code == Code::In) {
            m_layer->SetPlayRate(1);
            PlayFrom(*m_layer, "hud_in");
        } else if (code == Code::WaitForOthers) {
            m_wait->SetFrameLabel("in", false, true);
            // Nothing here takes the waiting window away again; it plays on from "in" by itself.
            m_wait->Play(true);
        } else if (index < kCommandLabels.size() && m_layer->RootClip().HasLabel(kCommandLabels[index])) {
            PlayFrom(*m_layer, kCommandLabels[index]);
        }
    }

    void StartStamp(const Event::ResultStamp& result) {
        const auto index = static_cast<std::size_t>(result.type);
        // A type without a symbol is ignored: with seven symbols, 6 is the last that starts a
        // stamp.
        if (index >= m_stamps.size())
            return;
        Stamp& stamp = m_stamps[index];
        // Replaces the calls before the layer starts, so the next FollowStamp already polls for
        // the new result.
        stamp.calls = result;
        GraphicUtility::StartLayer(stamp.layer.get());
        stamp.layer->SetVisible(result.shown);
        // Holds until the stamp passes "loop", where FollowStamp may choose another priority.
        stamp.layer->SetPriority(m_priorities.ready);
    }

    // A second MatchingFinished replaces all four panels, and the score then starts again from its
    // defaults.
    void BuildPlayPanels() {
        m_track.emplace(m_layer, "hud_track_usr", m_setup.chart, m_priorities.hud, m_mode != GameHudMode::Normal);
        m_speed.emplace(m_layer, m_hiSpeed, m_offsets, m_priorities.hud, m_setup.extraSpeedText);
        BuildGauge();
        BuildScore({});
    }

    // On the backup gauge the play's own kind and level give way to the defaults of
    // GaugeKindLevel.
    GaugeKindLevel CurrentGauge() const { return m_gaugeFallback ? GaugeKindLevel{} : m_setup.gauge; }

    // The name texture is set along with the panel, as the constructor chose it for the kind the
    // play began with.
    void BuildGauge() {
        const GaugeKindLevel gauge = CurrentGauge();
        m_gauge.emplace(m_layer, "gauge_stagemain_usr", gauge, m_priorities.hud);
        m_layer->SetClipTexture("hud_gauge_usr", GetGaugeNameTexture(gauge.kind, m_setup.backupGauge));
    }

    // The new panel is updated at once, so that it shows the values it was given without waiting
    // for the next frame.
    void BuildScore(ScoreValues values) {
        m_score = CreateScorePanel(m_scoreViewType, m_layer, "hud_score_usr", m_priorities.hud, m_setup.showExScore);
        m_score->values = values;
        m_score->Update();
    }

    GameHudMode m_mode;
    HudSetup m_setup;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    std::shared_ptr<const GameOffsetParams> m_offsets;
    HudDrawPriorities m_priorities;
    SharedLayer m_layer;
    SharedLayer m_ready;
    SharedLayer m_wait;
    CULKazariFontMcOff m_waitText;
    std::shared_ptr<HudMyPlayerDataInStageMain> m_myPanel;
    std::shared_ptr<IHudRivalDataInStageMain> m_leaguePanel;
    std::array<std::shared_ptr<IHudRivalDataInStageMain>, kRivalPanels> m_otherPanels;
    // Player id to index in m_otherPanels. FollowStamp also reads it as the sign that the play has
    // rivals.
    std::map<std::int32_t, std::size_t> m_playerSlots;
    std::optional<HudAntagonismScoreGauge> m_versus;
    Event::GameStart m_start;
    std::array<Stamp, kStampSymbols.size()> m_stamps;
    GAMETYPES::GAMESCOREVIEWTYPE m_scoreViewType{};
    // The backup state last reported by GaugeState, not the setting m_setup.backupGauge.
    bool m_gaugeFallback = false;
    // Set once this view has shown CMenuBG2, and with it the duty to update and close it;
    // m_backgroundShown tells whether it is on screen now.
    bool m_menuBackground = false;
    bool m_backgroundShown = false;
    std::optional<Backdrop> m_backdrop;
    std::optional<HudPremiumFree> m_premium;
    // These four are built together, once the matching is over.
    std::optional<HudTrack> m_track;
    std::optional<HudSpeed> m_speed;
    std::optional<HudGauge> m_gauge;
    std::unique_ptr<IHudScore> m_score;
};

}  // namespace

// The -1 marks the one slot whose type depends on the music. Slot 4 gives type 6 with levels[4],
// while slot 3 of a music whose fourthSlotType is 5 gives type 5 with levels[3].
ChartLevel Hud::GetJoinedChart(const HudSetup::Chart& chart, std::int32_t slot) {
    constexpr std::array<std::int32_t, HudSetup::kChartSlots> kSlotTypes = {0, 1, 2, -1, 6};
    if (slot < 0 || slot >= HudSetup::kChartSlots)
        return {};
    const auto index = static_cast<std::size_t>(slot);
    return {kSlotTypes[index] < 0 ? chart.fourthSlotType : kSlotTypes[index], chart.levels[index]};
}

// Lists the same packages and symbols as the layers made in the constructor, so a change there
// belongs here too. GetHudSymbol serves both, which keeps the HUD's symbol the same for a given
// mode.
void PrepareGameHudLayers(GameHudMode mode) {
    Field::PrepareLayers(kHudPackage, GetHudSymbol(mode), 1);
    Field::PrepareLayers(kReadyPackage, "ready", 1);
    Field::PrepareLayers(kWindowPackage, "win_connect", 1);
    for (const char* stamp : kStampSymbols)
        Field::PrepareLayers(kStampPackage, stamp, 1);
}

std::shared_ptr<IGameHudView> MakeGameHudView(GameHudMode mode, HudSetup setup,
                                              std::shared_ptr<const HiSpeedParams> hiSpeed,
                                              std::shared_ptr<const GameOffsetParams> offsets,
                                              PremiumOptionSource premiumOptions, const HudDrawPriorities& priorities) {
    return std::make_shared<GameHudView>(mode, std::move(setup), std::move(hiSpeed), std::move(offsets),
                                         std::move(premiumOptions), priorities);
}

}  // namespace Game
