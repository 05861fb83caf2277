/*
 * Shows the wait for rivals before an online play: the own card, up to three rival cards, the
 * chart's details, a crew figure and the speed display. Process() turns game events into changes
 * of the cards and of the layer's labelled animation, while Update() and Draw() pass each frame on
 * to the parts. A map from player id to card slot, filled as rivals join, leads later messages,
 * stamps and skip marks to the right card. When the layer reaches its last frame, the next
 * Update() gives up the rivals. The free functions at the end prepare glyphs and layers ahead of
 * the view.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "assets/pictures/texture_managers.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/view/hud/hud_views.h"
#include "game/view/hud/matching_crew.h"
#include "game/view/hud/matching_panels.h"
#include "game/view/hud/speed_ready.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/music/cabinet_hiscore_rank.h"
#include "gamedata/rules/titles.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"

namespace Game {
namespace {

using namespace Hud;

// Slots run from 0 to 2 and belong to the clips numbered 1 to 3; number 0 in a clip name is the
// own player.
constexpr std::size_t kRivalCards = 3;
constexpr std::string_view kInfoClip = "match_info_usr";
// The own mark is a clip of the wait's layer itself, while each rival's is a separate composition,
// so the two are shown and hidden in different ways.
constexpr std::string_view kOwnSkip = "skip_00_usr";
/// How rivals join, which only a play that they may still join tells.
constexpr std::string_view kJoiningLines = "joining_usr";
/// The wait's layer, of the matching's package.
constexpr char kWaitSymbol[] = "maching_ue";
constexpr int kLevelTextSize = 22;

/// The chart's title and artist.
std::string MusicText(const std::string& text) {
    return "[f:12][sz:22][c:FFFFFF]" + text;
}

/// Its effector and illustrator, whose names are shown as they are.
std::string CreditText(const std::string& text) {
    return "[f:12][sz:22][c:FFFFFF][esc:]" + text;
}

// One space parts the place from its rank mark, so a place "Hall" becomes "Hall " followed by the
// mark for hiscoreRank.
std::string MakeLocation(std::string_view location, int hiscoreRank) {
    return std::string(location) + " " + GetCabinetHiscoreRankMark(hiscoreRank);
}

// Has two forms. With a setup that wants the wait it builds everything; otherwise m_ownCard stays
// null, and that null is what Update(), Draw() and the event handlers test before they touch the
// cards or the wait's layer.
class GameOnlineMatchingView final : public IGameOnlineMatchingView {
public:
    GameOnlineMatchingView(std::optional<HudSetup> setup, std::vector<float> tempos,
                           std::shared_ptr<const HiSpeedParams> hiSpeed,
                           std::shared_ptr<const GameOffsetParams> offsets, const MatchingDrawPriorities& priorities)
        : m_setup(std::move(setup)), m_layer(std::make_shared<QZ2D::CLayer>()), m_priorities(priorities) {
        // The speed display and the tempo text both read this list, and front() on an empty vector
        // is undefined, so an empty list becomes the single tempo 0.
        if (tempos.empty())
            tempos.push_back(0);
        // A missing setup still gets the speed display, in its narrow form; only a setup with
        // noSpeedDisplay set leaves it out.
        if (!m_setup || !m_setup->noSpeedDisplay)
            m_speed.emplace(std::move(hiSpeed), std::move(offsets),
                            HudSpeedReadySettings{.bpm = tempos.front(),
                                                  .layerPriority = priorities.cardBack,
                                                  .textPriority = priorities.text,
                                                  .wide = m_setup && m_setup->extraSpeedText});
        // From here on m_setup holds a value, which BuildCards(), ShowChart() and ShowJacket()
        // rely on when they dereference it without a check.
        if (!m_setup || m_setup->skipMatchingWait)
            return;
        // Replaces the empty layer from the initialiser list. It must come before BuildCards(),
        // because the cards and marks are attached to the layer that m_layer holds at that moment.
        m_layer = Field::MakeIdleLayer(kMatchingPackage, kWaitSymbol, priorities.layer);
        BuildCards();
        ShowChart(tempos);
        const gamedata::PlayerDisplayData& player = m_setup->player;
        // The two kinds of crew figure need different data: the Live2D one takes just the crew,
        // the other also the costume and the song.
        if (!IsLive2DCrew(player.crewId))
            m_crew = MakeHudMatchingCrewVem(priorities.crew, player.crewId, player.crewCostume, m_setup->chart.musicId);
        else
            m_crew = MakeHudMatchingCrewLive2d(priorities.crew, player.crewId);
        m_layer->SetClipTexture("text_stamp_usr", m_setup->hasChatStamps ? "text_button_mat_stamp" : "text_button_mat");
        m_layer->SetClipVisible(kJoiningLines, m_setup->rivalsMayJoin);
    }

    ~GameOnlineMatchingView() override {
        // Releases the speed display and then the crew figure while the layer, cards and texts
        // still exist. By the members' own order, which is the reverse of their declaration, the
        // speed display would go only after the cards and texts.
        m_speed.reset();
        m_crew.reset();
    }

    void Update() override {
        // The speed display and the crew do not depend on the panel, so they are updated even when
        // there is no wait or it has ended.
        if (m_speed)
            m_speed->Update();
        if (m_crew)
            m_crew->Update();
        // Runs on each frame after the panel's end, which does no harm: resetting empty pointers
        // and clearing an empty map change nothing.
        if (!IsPanelUp()) {
            ReleaseRivals();
            return;
        }
        // The caption follows the number of joined players while the layer loops: "font_search"
        // with none, "font_message" from the first on. Outside these labels the caption set by
        // ShowChart() or Complete() stays.
        if (m_layer->IsBetweenLabels("mat_loop", "mat_comp"))
            m_layer->SetClipTexture(kInfoClip, m_playerSlots.empty() ? "font_search" : "font_message");
        m_ownCard->Update();
        ForEachRival([](HudRivalDataInMatching& card, CULComposition* skip) {
            card.Update();
            // The mark may be null although the card is there, since ReleaseSkipMarks() drops the
            // marks while the cards are still sliding out.
            if (skip)
                skip->Update();
        });
        // Asks for the jacket anew on each frame, so a change in what the texture manager returns
        // shows without any event.
        ShowJacket();
        // Needs no check of its own: the constructor fills m_level whenever it makes m_ownCard,
        // and IsPanelUp() has tested that one.
        m_level->text.Update();
        for (CULKazariFontMcOff& text : m_texts)
            text.Update();
    }

    void Draw() override {
        if (m_speed)
            DrawSpeed();
        if (m_crew)
            m_crew->Draw();
        if (!IsPanelUp())
            return;
        m_ownCard->Draw();
        ForEachRival([](HudRivalDataInMatching& card, CULComposition* skip) {
            card.Draw();
            if (skip)
                skip->UpdateParts();
        });
        m_level->text.Draw();
        for (CULKazariFontMcOff& text : m_texts)
            text.Draw();
    }

    // Events take effect in the order of the list, so a message that follows its player's join in
    // the same list already finds the card.
    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events)
            ProcessOne(event);
    }

private:
    // The order of the tests matters: the own card shows that the wait's layer was made, and the
    // clip is asked for its last frame only once it is known to be bound.
    bool IsPanelUp() const { return m_ownCard && m_layer->RootClip().IsBound() && !m_layer->RootClip().IsLastFrame(); }

    // Visits the slots in order and passes over those without a card. The visitor gets the card by
    // reference, but the skip mark as a pointer that may be null.
    template <class Visit>
    void ForEachRival(Visit visit) {
        for (std::size_t slot = 0; slot < kRivalCards; ++slot) {
            if (m_rivals[slot])
                visit(*m_rivals[slot], m_skips[slot].get());
        }
    }

    // Builds all the cards at once, the rivals' too, so that a join only has to fill in a card
    // that exists. The rivals' cards start in state 0 and not playing, and Complete() leaves a
    // card that is not playing as it is.
    void BuildCards() {
        const QZ2D::Priority first = m_priorities.text;
        const QZ2D::Priority second = m_priorities.cardBack;
        m_ownCard = std::make_shared<HudMyPlayerDataInMatching>(m_layer, "moni_00_usr", "match_00_usr", first, second);
        GraphicUtility::SetClipSymbol(m_layer.get(), kOwnSkip, kMatchingPackage, "skip");
        m_layer->SetClipVisible(kOwnSkip, false);
        for (std::size_t slot = 0; slot < kRivalCards; ++slot) {
            // Slot 0 gives n = 1 and so the clips moni_01_usr, match_01_usr and skip_01_usr; slot
            // 2 gives those numbered 03.
            const int n = static_cast<int>(slot) + 1;
            auto card = std::make_shared<HudRivalDataInMatching>(m_layer, FormatString("moni_0%d_usr", n),
                                                                 FormatString("match_0%d_usr", n), first, second);
            card->SetRivalState(0);
            card->SetPlaying(false);
            m_rivals[slot] = std::move(card);
            const std::string skipClip = FormatString("skip_0%d_usr", n);
            m_layer->SetClipVisible(skipClip, false);
            auto skip = std::make_unique<CULComposition>();
            // The mark is created stopped and is hidden until Skip() makes it visible and starts
            // its layer. The layer can be null, so it is checked here and again in Skip().
            skip->Create(m_layer.get(), skipClip, kMatchingPackage, "skip", first, GraphicUtility::kCreateStopped);
            skip->visible = false;
            if (QZ2D::CLayerBase* own = skip->GetLayer())
                own->SetVisible(false);
            m_skips[slot] = std::move(skip);
        }
        const gamedata::PlayerDisplayData& player = m_setup->player;
        m_ownCard->SetName(player.name);
        m_ownCard->SetKelvance(player.kelvance);
        m_ownCard->SetAppealCard(player.appealCardId);
        m_ownCard->SetRank(player.skillLevel, player.skillNameId, player.skillType, player.skillMedal);
        m_ownCard->SetAppealTitle(
            BuildTitleMarkup({static_cast<int>(player.titleParts[0]), static_cast<int>(player.titleParts[1]),
                              static_cast<int>(player.titleParts[2])}));
        m_ownCard->SetLocation(MakeLocation(player.location, player.hiscoreRank));
        m_ownCard->SetTitle(player.creatorItemMask);
        m_ownCard->SetArenaRank(player.arenaRank);
    }

    // A null font leaves the text with the font it has by default. With ticker set, the text gets
    // a marquee with default settings.
    void AddText(std::string_view clip, FontSet* font, std::string text, QZ2D::PointF offset, std::uint32_t align,
                 bool ticker) {
        // This reference holds only until the next emplace_back(), which may move the texts to new
        // storage, so it must not be kept beyond this call.
        CULKazariFontMcOff& added = m_texts.emplace_back();
        added.SetupOnClip(m_layer.get(), clip, m_priorities.text);
        if (font)
            added.SetFont(*font);
        added.SetText(text);
        added.SetOffset(offset.x, offset.y);
        added.SetAlign(align);
        if (ticker)
            added.SetMarquee(qz2d::Marquee{});
    }

    // Called once, from the constructor, after the list of tempos has been given at least one
    // entry.
    void ShowChart(const std::vector<float>& tempos) {
        const HudSetup::Chart& chart = m_setup->chart;
        m_level.emplace(*m_layer, "level_usr", m_priorities.text, kLevelTextSize);
        m_level->Set({chart.difficultyType, chart.level});
        m_layer->SetClipTexture("track_m_usr", GetTrackBadgeName(chart.trackIndex));
        // The first caption; Update() replaces it when the layer comes to its loop.
        m_layer->SetClipTexture(kInfoClip, "font_matching");
        FontSet* music = &MusicFontUtility::GetFont();
        constexpr std::uint32_t kCentred = TextAlign::kCentered;
        AddText("title_mat_usr", music, MusicText(chart.title), {0, -3}, kLeftMiddle, true);
        AddText("artist_mat_usr", music, MusicText(chart.artist), {0, -3}, kLeftMiddle, true);
        // Unlike the texts around it, the tempo range uses the default font, is centred and does
        // not scroll.
        AddText("bpm_usr", nullptr, "[f:11][sz:30][c:FFFFFF][ttr:14][tr:14]" + FormatTempoRange(tempos), {0, -5},
                kCentred, false);
        AddText("effect_mat_usr", music, CreditText(chart.effector), {0, -1}, kLeftMiddle, true);
        AddText("illust_mat_usr", music, CreditText(chart.illustrator), {0, -1}, kLeftMiddle, true);
    }

    void ShowJacket() const {
        const HudSetup::Chart& chart = m_setup->chart;
        const VEM_BITMAP_INFO jacket = ThreadedTextureLoader::GetJacketTextureManager().GetJacketTexture(
            chart.musicId, chart.difficulty, assets::JacketSize::Normal);
        m_layer->SetTextureOfClips("jak_usr", jacket);
    }

    // Leaves out texts that would say nothing: an offset whose step is 0, and the recommended
    // speed unless the display is wide. With judgeStep 0, visualStep 3 and a narrow display, for
    // example, JudgeOffset and Recommended are skipped and VisualOffset is drawn. The caller has
    // to make sure that m_speed is set.
    void DrawSpeed() {
        using Text = HudSpeedReady::Text;
        const GameOffsetParams& offsets = m_speed->GetOffsets();
        for (int i = 0; i < HudSpeedReady::kTextCount; ++i) {
            const auto text = static_cast<Text>(i);
            const bool shown = (text != Text::JudgeOffset || offsets.judgeStep != 0) &&
                               (text != Text::VisualOffset || offsets.visualStep != 0) &&
                               (text != Text::Recommended || m_speed->IsWide());
            if (shown)
                m_speed->texts[static_cast<std::size_t>(i)].Draw();
        }
    }

    // Cards, marks and the id map go together, so that no id still leads to a slot whose card is
    // gone. The own card stays, and only its skip mark is hidden.
    void ReleaseRivals() {
        for (auto& card : m_rivals)
            card.reset();
        m_skips = {};
        m_playerSlots.clear();
        if (m_ownCard)
            m_layer->SetClipVisible(kOwnSkip, false);
    }

    // Ends the marks but keeps the rivals' cards, which still have to slide out. A rival's later
    // skip request finds a null mark and is ignored.
    void ReleaseSkipMarks() {
        m_skips = {};
        m_layer->SetClipVisible(kOwnSkip, false);
    }

    // Closes the wait. Only cards with a joined rival get state 1; the layer then goes on from
    // mat_comp to its last frame, after which Update() releases the rivals.
    void Complete() {
        ForEachRival([](HudRivalDataInMatching& card, CULComposition*) {
            if (card.IsPlaying())
                card.SetRivalState(1);
        });
        m_layer->Play(true);
        Field::EnterLabel(*m_layer, "mat_comp");
        // Stays in place, because Update() changes the caption only between mat_loop and mat_comp.
        m_layer->SetClipTexture(kInfoClip, "font_comp");
    }

    // Gives null for a player without a slot and also once the cards are released, so callers
    // check the result. The cast must match the one in Join(): an id of -1 becomes 4294967295 in
    // both places and still finds its card.
    HudRivalDataInMatching* FindCard(std::int32_t playerId) const {
        const auto slot = m_playerSlots.find(static_cast<std::uint32_t>(playerId));
        return slot == m_playerSlots.end() ? nullptr : m_rivals[slot->second].get();
    }

    // Handles one event; kinds that no branch names are ignored. The tests for m_ownCard keep
    // events of the wait from touching a view that was built without it.
    void ProcessOne(const FumenEvent& event) {
        if (const auto* command = event.As<Event::HudCommand>()) {
            if (command->code != Event::HudCommand::Code::In)
                return;
            if (m_speed)
                m_speed->SetPhase(static_cast<std::uint32_t>(HudSpeedReady::Phase::Out));
            // The play begins here, so the crew figure is dropped at once, while the Complete step
            // below lets it leave with its own animation.
            m_crew.reset();
            // Closes a wait that is still looping when the play's HUD comes in. If a Complete step
            // has already moved the layer on to mat_comp, the ending is not started a second time.
            if (m_ownCard && m_layer->IsBetweenLabels("mat_loop", "mat_comp")) {
                Complete();
                ReleaseSkipMarks();
            }
        } else if (event.As<Event::GameStart>()) {
            if (m_speed)
                m_speed->SetPhase(static_cast<std::uint32_t>(HudSpeedReady::Phase::In));
            if (m_ownCard)
                m_ownCard->StartNameAnimation();
        } else if (const auto* display = event.As<Event::MatchingDisplay>(); display && m_ownCard) {
            // Start brings in the layer from mat_in and, with it, the crew figure.
            if (display->step == Event::MatchingDisplay::Step::Start) {
                m_layer->Play(true);
                Field::EnterLabel(*m_layer, "mat_in");
                if (m_crew)
                    m_crew->Enter();
            } else if (display->step == Event::MatchingDisplay::Step::Complete) {
                Complete();
                if (m_crew)
                    m_crew->Leave();
                ReleaseSkipMarks();
            }
        } else if (const auto* joined = event.As<Event::RivalJoined>(); joined && m_ownCard) {
            Join(*joined);
        } else if (const auto* emotion = event.As<Event::Emotion>(); emotion && m_ownCard) {
            // The cast gives both branches the common interface as their type, since the own card
            // and the rivals' cards are different classes. An unknown player gives null, and the
            // message is dropped.
            IHudPlayerData* card =
                emotion->isOwn ? static_cast<IHudPlayerData*>(m_ownCard.get()) : FindCard(emotion->playerId);
            if (card)
                card->SetMessage(static_cast<std::uint32_t>(emotion->index));
        } else if (const auto* stamp = event.As<Event::ChatStamp>(); stamp && m_ownCard) {
            IHudPlayerData* card =
                stamp->isOwn ? static_cast<IHudPlayerData*>(m_ownCard.get()) : FindCard(stamp->playerId);
            if (card)
                card->UpdateMessage(stamp->key);
        } else if (const auto* skip = event.As<Event::SkipRequest>(); skip && m_ownCard) {
            Skip(*skip);
        }
    }

    /// A fourth player has no card: the events of that player change nothing.
    void Join(const Event::RivalJoined& joined) {
        // A player who is already known keeps the slot and has the card filled anew. Players with
        // ids 7, 3 and again 7 get the slots 0, 1 and 0.
        auto slot = m_playerSlots.find(static_cast<std::uint32_t>(joined.playerId));
        if (slot == m_playerSlots.end()) {
            if (m_playerSlots.size() >= kRivalCards)
                return;
            // The size before the insertion is the next free slot. This works because entries are
            // never removed singly; the map is only cleared as a whole.
            slot = m_playerSlots.emplace(static_cast<std::uint32_t>(joined.playerId), m_playerSlots.size()).first;
        }
        HudRivalDataInMatching* card = m_rivals[slot->second].get();
        // Catches a join that arrives after ReleaseRivals(): the id gets a slot, but there is no
        // card to fill.
        if (!card)
            return;
        card->SetAppealCard(joined.appealCardId);
        card->SetName(joined.name);
        card->SetKelvance(static_cast<std::uint32_t>(joined.kelvance));
        card->SetLocation(MakeLocation(joined.location, joined.cabinetHiscoreRank));
        card->SetAppealTitle(joined.appealTitle);
        card->SetArenaRank(static_cast<std::uint32_t>(joined.arenaRank));
        card->SetTitle(joined.creatorItemMask);
        // The rival may play another difficulty, so the level shown is looked up from the setup's
        // chart and the difficulty that the rival brings.
        const ChartLevel chart = GetJoinedChart(m_setup->chart, joined.difficulty);
        card->SetChartLevel(static_cast<std::uint32_t>(chart.difficultyType), static_cast<std::uint32_t>(chart.level));
        card->SetRank(joined.skillLevel, joined.skillNameId, joined.skillType, joined.skillClearLevel);
        // A computer player has its icon chosen by name, so the event's crew and variant are not
        // used.
        if (joined.isComputer)
            card->SetCrewByName(kComputerCrewIcon);
        else
            card->SetCrew(static_cast<std::uint32_t>(joined.crewId), static_cast<std::uint32_t>(joined.crewVariant));
        card->SetLogoVisible(joined.teamLogoId, joined.isSupporter);
        card->SetRivalState(0);
        // This flag is what makes Complete() send the card out. The name's spin starts last, after
        // SetName() above has given it the text.
        card->SetPlaying(true);
        card->StartNameAnimation();
    }

    // The own mark is moved to its label before it becomes visible, so that no earlier frame of it
    // shows. A rival's mark needs a known slot, a composition that is still held and a layer; if
    // one is missing, nothing happens.
    void Skip(const Event::SkipRequest& skip) {
        if (skip.isOwn) {
            GraphicUtility::SetClipFrameLabel(m_layer.get(), kOwnSkip, "skip_in", true, true);
            m_layer->SetClipVisible(kOwnSkip, true);
            return;
        }
        const auto slot = m_playerSlots.find(static_cast<std::uint32_t>(skip.playerId));
        if (slot == m_playerSlots.end() || !m_skips[slot->second] || !m_skips[slot->second]->GetLayer())
            return;
        CULComposition& mark = *m_skips[slot->second];
        mark.visible = true;
        GraphicUtility::StartLayer(mark.GetLayer());
        mark.GetLayer()->SetFrameLabel("skip_in", true, true);
    }

    // Empty when the view was made without a setup; then only the speed display works.
    std::optional<HudSetup> m_setup;
    SharedLayer m_layer;
    MatchingDrawPriorities m_priorities;
    std::optional<HudSpeedReady> m_speed;
    std::optional<LevelPlate> m_level;
    std::vector<CULKazariFontMcOff> m_texts;
    std::shared_ptr<HudMyPlayerDataInMatching> m_ownCard;
    // Shares its index with m_skips, and m_playerSlots gives that index for a player id.
    std::array<std::shared_ptr<HudRivalDataInMatching>, kRivalCards> m_rivals;
    std::array<std::unique_ptr<CULComposition>, kRivalCards> m_skips;
    std::map<std::uint32_t, std::size_t> m_playerSlots;
    // Null without a wait, and again after the HUD command In, so each use checks it.
    std::shared_ptr<IHudMatchingCrew> m_crew;
};

}  // namespace

void LayOutOnlineMatchingViewGlyphs() {
    HudSpeedReady::LayOutGlyphs();
}

// Builds the strings with the same functions as ShowChart() and uses the same music font, so the
// glyphs prepared are the ones shown later. A change of markup in MusicText() or CreditText() thus
// reaches both places.
void PrepareOnlineMatchingViewGlyphs(const HudSetup& setup) {
    HudSpeedReady::PrepareGlyphs();
    PrepareOwnNameGlyphs();
    const HudSetup::Chart& chart = setup.chart;
    FontSet& music = MusicFontUtility::GetFont();
    for (const std::string& text :
         {MusicText(chart.title), MusicText(chart.artist), CreditText(chart.effector), CreditText(chart.illustrator)})
        music.PrepareGlyphs(text);
}

// These conditions mirror the constructor's and have to change with it; otherwise a layer is
// prepared that no view takes, or one is left to be made when the view is built.
void PrepareOnlineMatchingViewLayers(const HudSetup& setup) {
    if (!setup.noSpeedDisplay)
        Field::PrepareLayers(kMatchingPackage, HudSpeedReady::kSymbol, 1);
    if (!setup.skipMatchingWait)
        Field::PrepareLayers(kMatchingPackage, kWaitSymbol, 1);
}

std::shared_ptr<IGameOnlineMatchingView> MakeGameOnlineMatchingView(std::optional<HudSetup> setup,
                                                                    std::vector<float> tempos,
                                                                    std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                                    std::shared_ptr<const GameOffsetParams> offsets,
                                                                    const MatchingDrawPriorities& priorities) {
    return std::make_shared<GameOnlineMatchingView>(std::move(setup), std::move(tempos), std::move(hiSpeed),
                                                    std::move(offsets), priorities);
}

}  // namespace Game
