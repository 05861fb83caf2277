/*
 * Carries the result from its intro to the check of the printer as a chain of states, each called
 * once a frame until it passes on to the next. Longer states go through steps of their own, and
 * the first frame of a step does its one-time work, such as opening a window or crediting a bonus.
 * The intro reads the course outcome into m_courseOutcome, which the two skill states after it
 * use. States that add to the player's totals credit them first and then have the panel count
 * again. A state with nothing to show passes on without waiting.
 */
#include <algorithm>

#include "assets/sound/sound_control.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/catalog/achievements.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/events/xrg_campaign_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "platform/config.h"
#include "platform/region.h"
#include "print/real_generator_game_data.h"
#include "scene/result/standard/adventure_result_popup.h"
#include "scene/result/total/achievement_window.h"
#include "scene/result/total/adventure_walk.h"
#include "scene/result/total/print/card_print_availability.h"
#include "scene/result/total/print/card_print_window.h"
#include "scene/result/total/rewards/achievement_prizes.h"
#include "scene/result/total/rewards/course_outcome.h"
#include "scene/result/total/skill_analyzer_component.h"
#include "scene/result/total/skill_name_dialog.h"
#include "scene/result/total/total_bonus_window.h"
#include "scene/result/total/total_result_panel.h"
#include "scene/result/total/total_result_scene.h"
#include "scene/result/total/total_result_sounds.h"
#include "scene/result/total/weekly_ranking_window.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/overlays/credit_display.h"
#include "ui/overlays/system_overlay.h"

// The states between the opening and the exit, in the order in which they run.

namespace {

// Counted in frames, like the other bonus waits and the closing and print waits below; only the
// start of the adventure walk is measured in milliseconds.
constexpr std::uint32_t kBonusFirstWait = 60;
/// The walk begins when the screen has settled.
constexpr std::uint32_t kAdventureStartMs = 500;
constexpr QZ2D::Priority kAdventurePopUpPriority = 64;
enum class AdventureStep { Music, Wait, Walk };
constexpr std::uint32_t kBonusShownWait = 500;
constexpr std::uint32_t kBonusCountedWait = 1500;
constexpr std::uint32_t kClosingWaitFrames = 60;
constexpr std::uint32_t kPrintRetryFrames = 600;
constexpr int kRemindPackage = 322;
constexpr int kNavigatorLine = 0;
constexpr int kCourseClearedSound = 1;
constexpr int kCourseFailedSound = 2;
constexpr std::uint32_t kGrantedAchievement = 2;

// Nothing changes to Voice, Setup, Decide or Result by name: a state begins in the first step of
// its enum. Putting another enumerator first would start the state elsewhere.
enum class IntroStep { Voice, Course, Panel };
enum class BonusStep { Wait, Show, Shown, Credit, Counted, Close, Next };
enum class PrintStep { Setup, Error, Remind };
enum class NameStep { Decide, Ask, Answer, Close, Done };
enum class CourseStep { Result, Shown };

/// What the adventure's pop-up counts down from; 0 when no reward lies ahead.
int GetSquaresToNextReward() {
    const int mapId = PawletAdventure::GetCurrentMapId();
    // With the next reward on square 12 and the player on square 9 this gives 3. A reward square
    // at or behind the position would give a negative number, which the clamp turns into 0.
    return std::max(PawletAdventure::GetNextMasuReward(mapId).square - PawletAdventure::GetMapPosition(mapId), 0);
}

bool IsStartHeld() {
    return IOUtility::IsHeld(IO::Switch::Start);
}

bool IsBonusSkipped() {
    // Tests for held buttons rather than fresh presses, so a player who keeps them down runs
    // through the waits of several bonuses in a row.
    return IsStartHeld() || IOUtility::IsBothFxHeld();
}

void SetLamps(IOUtility::LampMode start) {
    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    // All lamps go off first, so Start is the only one that can be lit afterwards, whatever was
    // lit before.
    lamps.SetAll(IOUtility::LampMode::Off);
    lamps[qzio::Button::Start] = start;
}

/// 0 without a suspended print; 2 when the printer can go on, 1 when it cannot.
int GetPrintErrorStatus() {
    // A failed job is what counts as suspended. Without one the printer's condition does not
    // matter, so it is not asked for.
    if (!gamedata::GameData<CRealGeneratorGameData>().HasJob(print::PrintState::Failed))
        return 0;
    return IsCardPrinterAvailable() ? 2 : 1;
}

bool HasPlayerPrintInProgress() {
    const auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    for (int kind = 0; kind < print::kPrintKindCount; ++kind) {
        // Kinds that do not belong to the player are passed over, so such a print alone brings up
        // no reminder at the end.
        if (print::IsPlayerPrint(static_cast<print::PrintKind>(kind)) &&
            queue.HasJobInProgress(static_cast<print::PrintKind>(kind)))
            return true;
    }
    return false;
}

}  // namespace

void CTotalResultScene::StateFuncIntro() {
    LogState("TR.StateFuncIntro");
    switch (m_runner.GetStep<IntroStep>()) {
        case IntroStep::Voice: {
            auto& voices = CtrlSound::GetInstance().GetVoicePlayer();
            voices.Stop();
            voices.Play(assets::VoiceCategory::vo001_11_totalresult, kNavigatorLine);
            // The outcome belongs to the course, whether or not its panel could be built.
            if (m_courseCredit) {
                // Taken once and kept, since the name dialog may store another name later. The
                // card starts with the current name and the stored plate, so that the change to
                // the course's result can be seen in the next state.
                m_courseOutcome = scene::ReadCourseOutcome();
                if (m_skillAnalyzer)
                    m_skillAnalyzer->SetOutcome(m_courseOutcome);
                const scene::SkillName& current = m_courseOutcome.current;
                m_panel->SetSkillPanel(current.level, current.nameId, current.type);
                m_panel->SetSkillPanelPlate(gamedata::SkillRecordKind::Stored);
            }
            // Without the course's panel there is no course animation to play, so the totals open
            // at once.
            m_runner.ChangeStep(m_skillAnalyzer ? IntroStep::Course : IntroStep::Panel);
            break;
        }
        case IntroStep::Course: {
            // A grade equal to kClearedGrade counts as cleared. The same flag picks both the
            // animation and the sound, so the two agree.
            const bool failed = m_courseOutcome.clearGrade < scene::CourseOutcome::kClearedGrade;
            QZ2D::CLayerBase* intro = m_skillAnalyzer->GetLayer(
                failed ? CTotalResultSkillAnalyzerComponent::kInFail : CTotalResultSkillAnalyzerComponent::kInSuccess);
            if (m_runner.IsFirstFrameOfStep()) {
                if (intro) {
                    intro->SetFrame(0, true, true);
                    intro->Play(true);
                }
                CtrlSound::Play(Sound::Bank::SkillAnalyzer, failed ? kCourseFailedSound : kCourseClearedSound);
                break;
            }
            // The totals come in at a label inside the course animation and do not wait for its
            // end. If the layer is missing, the step moves on one frame after the sound.
            if (!intro || intro->RootClip().GetCurrentFrame() >= intro->RootClip().GetLabelFrame("total_result_in")) {
                m_skillAnalyzer->StartResult();
                m_runner.ChangeStep(IntroStep::Panel);
            }
            break;
        }
        case IntroStep::Panel:
            if (m_runner.IsFirstFrameOfStep()) {
                m_panel->StartIn();
                if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                    overlay->ShowTimer();
            }
            // Idle alone is not enough, as the panel is also idle before it opens. It counts only
            // when the panel has no layer, because such a panel would not reach done.
            if (m_panel->IsDone() || (!m_panel->GetPanelLayer() && m_panel->IsIdle()))
                Pass(&CTotalResultScene::StateFuncSkillAnalyzerResult);
            break;
    }
}

void CTotalResultScene::StateFuncSkillAnalyzerResult() {
    LogState("TR.StateFuncSkillAnalyzerResult");
    if (!m_courseCredit) {
        Pass(&CTotalResultScene::StateFuncEventBonus);
        return;
    }
    const scene::CourseOutcome& outcome = m_courseOutcome;
    // The card changes only when the course offers a name; otherwise it keeps the one that the
    // intro put there.
    const auto showName = [&] {
        if (outcome.offered)
            m_panel->SetSkillPanel(outcome.result.level, outcome.result.nameId, outcome.result.type);
    };
    if (!m_skillAnalyzer) {
        // Without the course panel there is nothing to play: the new name is still offered.
        showName();
        Pass(&CTotalResultScene::StateFuncSkillNameDialog);
        return;
    }
    const auto showResult = [&] {
        showName();
        m_panel->SetSkillPanelCourse(outcome.result.level, outcome.result.type);
    };
    QZ2D::CLayerBase* change = m_skillAnalyzer->GetLayer(CTotalResultSkillAnalyzerComponent::kChange);
    switch (m_runner.GetStep<CourseStep>()) {
        case CourseStep::Result:
            if (m_runner.IsFirstFrameOfStep())
                break;
            // The card switches while the change animation plays, so the new name appears along
            // with it. Setting the same values again on the following frames does no harm.
            if (change && change->IsPlaying() && outcome.offered)
                showResult();
            if (m_skillAnalyzer->IsDone() || m_skillAnalyzer->IsIdle()) {
                if (change)
                    change->SetVisible(false);
                // Repeated at the end for the case that the change layer is missing or was not
                // seen playing. The card then still ends on the course's result.
                if (outcome.offered)
                    showResult();
                m_runner.ChangeStep(CourseStep::Shown);
            }
            break;
        case CourseStep::Shown:
            showName();
            Pass(&CTotalResultScene::StateFuncSkillNameDialog);
            break;
    }
}

void CTotalResultScene::StateFuncSkillNameDialog() {
    LogState("TR.StateFuncSkillNameDialog");
    const scene::CourseOutcome& outcome = m_courseOutcome;
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    // The choice is stored first, and the card is then filled from the player's record rather than
    // from the argument, so it shows what was really kept. The plate moves from the stored records
    // to the current ones.
    const auto store = [&](const scene::SkillName& chosen) {
        scene::StoreSkillName(outcome, chosen);
        const PlayerInfo& player = gamedata::GetPlayerInfo();
        m_panel->SetSkillPanel(GetPlayerSkillLevel(player), player.skillNameId, player.skillType);
        m_panel->SetSkillPanelPlate(gamedata::SkillRecordKind::Current);
    };
    switch (m_runner.GetStep<NameStep>()) {
        case NameStep::Decide:
            if (!outcome.offered) {
                m_runner.ChangeStep(NameStep::Done);
            } else if (outcome.current.nameId == 0) {
                // A player without a name takes the course's at once.
                store(outcome.result);
                m_runner.ChangeStep(NameStep::Done);
            } else {
                // The question is put only when the outcome calls for it and the dialog exists.
                // Otherwise the state ends without storing a name.
                m_runner.ChangeStep(scene::AsksForSkillName(outcome) && m_nameDialog ? NameStep::Ask : NameStep::Done);
            }
            break;
        case NameStep::Ask:
            if (m_runner.IsFirstFrameOfStep()) {
                m_nameDialog->SetParams(outcome.displayed, outcome.result);
                m_nameDialog->Open();
            } else if (m_nameDialog->IsAsking() || m_nameDialog->IsIdle()) {
                m_runner.ChangeStep(NameStep::Answer);
            }
            break;
        case NameStep::Answer: {
            if (m_runner.IsFirstFrameOfStep() && overlay)
                overlay->ResumeTimer();
            // Time running out takes the choice as it stands, which is yes unless a knob was turned.
            const bool timeUp = overlay && overlay->IsTimeUp();
            // Any one of three things ends the question: Start, the time running out, or a dialog
            // that is already idle. Without an overlay there is no time limit, and the player has
            // to answer.
            if (!IOUtility::IsTriggered(IO::Switch::Start) && !timeUp && !m_nameDialog->IsIdle())
                break;
            m_nameDialog->Decide();
            // No keeps the name shown in the dialog's first place, and any other choice takes the
            // course's result. Both go through store, so the card and its plate are refreshed
            // either way.
            const bool keep = m_nameDialog->GetChoice() == CTotalResultSkillNameDialog::Choice::No;
            store(keep ? outcome.displayed : outcome.result);
            m_runner.ChangeStep(NameStep::Close);
            break;
        }
        case NameStep::Close:
            // The question may have used up the countdown, so the full 20 seconds are put back for
            // the states that follow.
            if (m_runner.IsFirstFrameOfStep() && overlay)
                overlay->SetTime(kCountdownSeconds, false);
            if (m_nameDialog->IsIdle())
                m_runner.ChangeStep(NameStep::Done);
            break;
        case NameStep::Done: Pass(&CTotalResultScene::StateFuncEventBonus); break;
    }
}

// The index selects the source: -1 is the skill analyzer, 0 up to the number of events less one
// are the events, and the number itself is the first play. With two events the order is -1, 0, 1,
// 2. A call can grant an item, so one index must not be asked for twice: the second call would
// find the sheet owned and return none.
std::optional<scene::TotalBonus> CTotalResultScene::TakeEventBonus(int& mode) {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const auto entries = gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeEvent);
    // A guest gets an empty list, so index 0 already stands for the first play, which needs a card
    // too.
    const std::vector<scene::TotalBonus> events =
        player.hasCard ? scene::ListEventBonuses(entries, platform::IsJapanRegion()) : std::vector<scene::TotalBonus>{};
    const int count = static_cast<int>(events.size());
    using Mode = CTotalResultPacketBlockBonusComponent::Mode;
    if (m_eventBonusIndex < 0) {
        mode = static_cast<int>(Mode::SkillAnalyzer);
        return GetSkillAnalyzerBonus();
    }
    if (m_eventBonusIndex < count) {
        const scene::TotalBonus& bonus = events[static_cast<std::size_t>(m_eventBonusIndex)];
        CPlayerItemGameData& items = gamedata::GetPlayerItems();
        mode = static_cast<int>(Mode::Event);
        // Owning the stamp sheet item marks an event bonus as already given. It is granted below
        // before the window opens, so the same bonus is not handed out again.
        if (items.IsItemOwned(gamedata::ItemType::StampSheet, static_cast<std::uint32_t>(bonus.id)))
            return std::nullopt;
        items.GrantItem(gamedata::ItemType::StampSheet, static_cast<std::uint32_t>(bonus.id), 2);
        return bonus;
    }
    mode = static_cast<int>(Mode::FirstPlay);
    // Only a card with no earlier play gets this bonus, and only while the service has event
    // entries to find it in.
    if (player.hasCard && player.playCount == 0 && !entries.empty())
        return scene::FindFirstPlayBonus(entries);
    return std::nullopt;
}

void CTotalResultScene::StateFuncEventBonus() {
    LogState("TR.StateFuncEventBonus");
    if (m_runner.IsFirstFrameOfState())
        m_eventBonusIndex = -1;
    switch (m_runner.GetStep<BonusStep>()) {
        case BonusStep::Wait:
            // Only index 0 is held back, for 60 frames or until Start is held. It comes through
            // here only after the skill analyzer's bonus was shown; if there was none, Show steps
            // on to index 0 by itself and the wait is left out.
            if (m_eventBonusIndex != 0 || m_runner.GetFramesInStep() >= kBonusFirstWait || IsStartHeld())
                m_runner.ChangeStep(BonusStep::Show);
            break;
        case BonusStep::Show: {
            // The window was opened on the step's first frame; the later frames only wait until it
            // is fully shown.
            if (!m_runner.IsFirstFrameOfStep()) {
                if (m_bonus->IsShown())
                    m_runner.ChangeStep(BonusStep::Shown);
                break;
            }
            const int events =
                gamedata::GetPlayerInfo().hasCard
                    ? static_cast<int>(scene::ListEventBonuses(
                                           gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeEvent),
                                           platform::IsJapanRegion())
                                           .size())
                    : 0;
            // The index equal to the number of events is still the first-play bonus, so the state
            // ends one past it: with two events, at 3.
            if (m_eventBonusIndex > events) {
                Pass(&CTotalResultScene::StateFuncAdventureProgress);
                break;
            }
            int mode = 0;
            const std::optional<scene::TotalBonus> bonus = TakeEventBonus(mode);
            if (!bonus) {
                ++m_eventBonusIndex;
                // Changing to the same step gives it a new first frame, on which the next index is
                // tried. Empty sources are thus passed by, one a frame, without opening a window.
                m_runner.ChangeStep(BonusStep::Show);
                break;
            }
            m_bonus->Open(static_cast<CTotalResultPacketBlockBonusComponent::Mode>(mode), bonus->packets, bonus->blocks,
                          bonus->name, bonus->description);
            break;
        }
        case BonusStep::Shown:
            if (m_runner.GetFramesInStep() >= kBonusShownWait || IsBonusSkipped())
                m_runner.ChangeStep(BonusStep::Credit);
            break;
        case BonusStep::Credit:
            if (m_runner.IsFirstFrameOfStep()) {
                // The bonus must reach the player's record before the panel counts again, since
                // the recount is meant to follow the credit. This happens on the first frame only,
                // or the bonus would be paid again every frame.
                scene::CreditTotalBonus(gamedata::GetPlayerInfo(), m_bonus->GetPackets(), m_bonus->GetBlocks());
                m_panel->Recount();
                m_bonus->SetCounting(true);
            }
            // Idle is accepted beside done for a panel that has no layers and therefore does not
            // count.
            if (m_panel->IsDone() || m_panel->IsIdle()) {
                m_bonus->SetCounting(false);
                m_runner.ChangeStep(BonusStep::Counted);
            }
            break;
        case BonusStep::Counted:
            if (m_runner.GetFramesInStep() >= kBonusCountedWait || IsBonusSkipped())
                m_runner.ChangeStep(BonusStep::Close);
            break;
        case BonusStep::Close:
            if (m_runner.IsFirstFrameOfStep())
                m_bonus->Close();
            if (m_bonus->IsIdle())
                m_runner.ChangeStep(BonusStep::Next);
            break;
        case BonusStep::Next:
            ++m_eventBonusIndex;
            m_runner.ChangeStep(BonusStep::Wait);
            break;
    }
}

void CTotalResultScene::StateFuncAdventureProgress() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (m_runner.IsFirstFrameOfState()) {
        if (PawletAdventure::IsAvailable()) {
            // The walk keeps to this pop-up, so the pop-up is made first. If no walk can be made,
            // it is dropped again and the state passes on.
            m_adventurePopUp = std::make_unique<PawletAdventureResultPopUp>();
            m_adventure = scene::MakeTotalResultAdventure(*m_adventurePopUp);
        }
        if (!m_adventure) {
            m_adventurePopUp.reset();
            Pass(&CTotalResultScene::StateFuncWeeklyStampBonus);
        }
        return;
    }
    if (m_runner.GetStep<AdventureStep>() == AdventureStep::Music) {
        // Usually StartSounds has this music running already, and the step only moves on.
        // Otherwise the navigator's line is heard out or cut off by Start before the old music
        // fades.
        if (!CtrlSound::IsPlaying(Sound::Bank::MenuMusic, TotalResultSound::kAdventureMusic)) {
            // The navigator has the last word, unless the player would rather go on.
            auto& voices = CtrlSound::GetInstance().GetVoicePlayer();
            if (voices.IsBusy()) {
                if (!IOUtility::IsTriggered(IO::Switch::Start))
                    return;
                voices.Stop();
            }
            CtrlSound::FadeOutBank(Sound::Bank::MenuMusic);
            // The music is played only if the bank holds it; without it the walk goes on in
            // silence.
            if (CtrlSound::FindSound(Sound::Bank::MenuMusic, TotalResultSound::kAdventureMusic))
                CtrlSound::Play(Sound::Bank::MenuMusic, TotalResultSound::kAdventureMusic, true);
        }
        m_runner.ChangeStep(AdventureStep::Wait);
        return;
    }
    if (m_runner.GetStep<AdventureStep>() == AdventureStep::Wait) {
        if (m_runner.GetMsInStep() <= kAdventureStartMs)
            return;
        const PlayerInfo& info = gamedata::GetPlayerInfo();
        PawletAdventure::FoodBonus& food = PawletAdventure::GetFoodBonus();
        // The bonus has to be finalized before its entries are read below, as the start type and
        // the play counts of the day and the week go into it.
        food.Finalize(CurrentStartType(), info.blasterPassEnable, static_cast<int>(info.todayCount),
                      static_cast<int>(info.weekCount));
        std::vector<scene::AdventurePower> powers;
        std::vector<scene::AdventureBonusLine> lines;
        for (const PawletAdventure::FoodBonusEntry& entry : food.GetTotalEntries()) {
            std::string label(gamedata::TranslateText(entry.GetLabel()));
            // The label is copied here and moved away on the next line. Swapping the two lines
            // would leave the pop-up with an emptied text.
            lines.push_back({label, entry.value});
            powers.push_back({static_cast<int>(entry.kind), entry.value, std::move(label)});
        }
        // The pop-up is set up before the walk starts, because the walk is what opens it.
        m_adventurePopUp->Create(kAdventurePopUpPriority, GetSquaresToNextReward(), std::move(lines), false, true);
        m_adventure->Start(powers);
        // The countdown is set back only for a walk that really runs. One that does not is dropped
        // on the next frame.
        if (m_adventure->IsRunning() && overlay)
            overlay->SetTime(kCountdownSeconds, false);
        m_runner.ChangeStep(AdventureStep::Walk);
        return;
    }
    // While the walk runs, the timer shows only when the pop-up is up, so the player sees no
    // countdown over the moving map.
    if (m_adventure->IsRunning()) {
        if (overlay)
            overlay->SetTimerVisible(!m_adventurePopUp->IsIdle());
        return;
    }
    // The pop-up stays, with what is left to the next reward.
    m_adventure.reset();
    if (overlay)
        overlay->SetTimerVisible(true);
    Pass(&CTotalResultScene::StateFuncWeeklyStampBonus);
}

void CTotalResultScene::StateFuncAchievement() {
    // A guest keeps nothing, so nothing is granted or shown to one.
    if (!IsEventEnabled(EventSwitchId::ACHIEVEMENT_ENABLE) || !gamedata::GetPlayerInfo().hasCard) {
        Pass(&CTotalResultScene::StateFuncXrgTicket);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        CPlayerItemGameData& items = gamedata::GetPlayerItems();
        // These achievements are looked for only now and join the ones found on the load, so that
        // one window shows them all.
        for (const AchievementInfo* late :
             gamedata::FindNewAchievements(gamedata::ConditionSource::ChartRecords, gamedata::kFirstLateAchievement)) {
            items.GrantItem(gamedata::ItemType::Achievement, static_cast<std::uint32_t>(late->id), kGrantedAchievement);
            m_achievements.push_back(late->id);
        }
        std::vector<AchievementPrize> list;
        for (const int id : m_achievements) {
            // An id that the catalogue does not know yields no prize and is left out of the
            // window.
            if (const AchievementInfo* info = FindAchievementInfo(id))
                list.push_back(scene::MakeAchievementPrize(*info));
        }
        // Granted before the window shows them, and also when every prize went to the collected window.
        scene::AchievementPrizes prizes;
        prizes.SetPrizes(std::move(list));
        // The prizes bring blocks and no packets, hence the 0. An empty list is not credited at
        // all.
        if (prizes.HasPrizes())
            scene::CreditTotalBonus(gamedata::GetPlayerInfo(), 0, prizes.GrantAll());
        m_achievementWindow->SetPrizes(prizes);
        m_achievementWindow->Begin();
    }
    // Also tested on the first frame, right after Begin, so a window with nothing to show lets the
    // state pass at once. Otherwise the recount below waits until the window has closed.
    if (!m_achievementWindow->IsIdle())
        return;
    m_panel->Recount();
    Pass(&CTotalResultScene::StateFuncXrgTicket);
}

void CTotalResultScene::StateFuncXrgTicket() {
    LogState("TR.StateFuncXrgTicket");
    CXrgTicketWidget& ticket = m_panel->GetTicketWidget();
    if (m_runner.IsFirstFrameOfState()) {
        const XrgCampaignData::Values& values = GetXrgCampaignData().GetValues();
        const auto collected = values.find("get_ticket");
        const auto total = values.find("total_ticket");
        // The values were cleared when the scene attached, so both are there only if they have
        // been filled since. If either is missing, or the strip has no clip, the ticket is left
        // out.
        if (collected == values.end() || total == values.end() || !ticket.GetClip()) {
            Pass(&CTotalResultScene::StateFuncWeeklyRanking);
            return;
        }
        // The values arrive as text, and text without a leading number counts as 0.
        const int gained = std::atoi(collected->second.c_str());
        const int held = std::atoi(total->second.c_str());
        ticket.SetCounts(gained, held).SetVisible(true).SetStartFrame(true);
        zel_log_info(kLogCategory, "the ticket strip shows %d gained and %d held", gained, held);
    }
    const QZ2D::CMovieClip* clip = ticket.GetClip();
    // The state waits only for the opening of the strip, which stays on the panel afterwards. A
    // missing clip must not hold it up.
    if (!clip || clip->GetCurrentFrame() >= clip->GetLabelFrame("in_end"))
        Pass(&CTotalResultScene::StateFuncWeeklyRanking);
}

void CTotalResultScene::StateFuncWeeklyRanking() {
    LogState("TR.StateFuncWeeklyRanking");
    if (m_runner.IsFirstFrameOfState()) {
        // The ranking is shown only if its window exists and the service's reply has been filled
        // in. A reply that is still open is not waited for.
        if (!m_ranking || network::GetEventReplies().weeklyMusic.state != WeeklyMusicRanking::State::Filled) {
            Pass(&CTotalResultScene::StateFuncPrintAvailabilitySetup);
            return;
        }
        m_ranking->Show();
        // The idle test is left to the next frames, after the window has had an update to begin.
        return;
    }
    if (m_ranking->IsIdle())
        Pass(&CTotalResultScene::StateFuncPrintAvailabilitySetup);
}

void CTotalResultScene::StateFuncPrintAvailabilitySetup() {
    m_printAvailability = std::make_unique<CardPrintAvailability>();
    m_printAvailability->CheckCanPrint();
    Pass(&CTotalResultScene::StateFuncFinalConfirm);
}

void CTotalResultScene::StateFuncFinalConfirm() {
    const gamedata::GameMode mode = CurrentGameMode();
    const gamedata::StartType start = CurrentStartType();
    const bool lightStart = start == gamedata::StartType::Light || start == gamedata::StartType::ArenaLight ||
                            start == gamedata::StartType::SingleLight;
    // Decides both the operation text and whether the FX buttons switch the EX scores. Premium
    // time rules it out even under the special gauge rule; a light start or a megamix battle rules
    // it out only on the other branch.
    const bool detail =
        (IsSpecialGaugeRule() || (IsAppModeWLK() && mode != gamedata::GameMode::MegamixBattle && !lightStart)) &&
        mode != gamedata::GameMode::PremiumTime;
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (m_runner.IsFirstFrameOfState()) {
        SetLamps(IOUtility::LampMode::Off);
        if (overlay) {
            overlay->ResumeTimer();
            overlay->SetOperationLabel(detail ? "operation_03" : "operation_01");
        }
    }
    if (detail && IOUtility::IsBothFxTriggered())
        m_panel->ToggleExScore();
    SetLamps(IOUtility::LampMode::On);
    using ShopClosingUtilitySpace::ShopClosingState;
    // When the shop is closed or closes within ten minutes, the result does not wait for the
    // countdown and ends after 60 frames.
    const ShopClosingState closing = ShopClosingUtilitySpace::GetShopClosingWatch().GetState();
    const bool closingSoon = closing == ShopClosingState::Within10Minutes || closing == ShopClosingState::Closed;
    // A missing overlay ends the wait at once, as there would be no countdown to end it.
    const bool ended = IOUtility::IsTriggered(IO::Switch::Start) || !overlay || overlay->IsTimeUp() ||
                       (closingSoon && m_runner.GetFramesInStep() > kClosingWaitFrames);
    if (!ended)
        return;
    SetLamps(IOUtility::LampMode::Off);
    if (overlay)
        overlay->SetTimeLeft(0);
    Pass(&CTotalResultScene::StateFuncCardPrintCheck);
}

void CTotalResultScene::StateFuncCardPrintCheck() {
    auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    switch (m_runner.GetStep<PrintStep>()) {
        case PrintStep::Setup:
            m_printWindow = std::make_unique<CGeneratorError_OLD>();
            m_runner.ChangeStep(PrintStep::Error);
            break;
        case PrintStep::Error: {
            const int status = GetPrintErrorStatus();
            // The error window is started once, on the step's first frame, and only if a failed
            // job is there to report.
            if (m_runner.IsFirstFrameOfStep() && status != 0) {
                m_printWindow->Restart();
                break;
            }
            if (!m_printWindow->IsShown() && !m_printWindow->IsClosed())
                break;
            // Once no failed job is left, a window on show is led on to its end, and the reminder
            // follows when it has closed.
            if (status == 0) {
                if (m_printWindow->IsClosed())
                    m_runner.ChangeStep(PrintStep::Remind);
                else
                    m_printWindow->NextStep();
                break;
            }
            ui::SetCreditDisplayMode(CreditDisplayMode::Shown);
            const std::uint32_t frames = m_runner.GetFramesInStep();
            // Tries again every 600 frames, at 600, 1200 and so on. Frame 0 has to be excluded,
            // because its remainder is 0 as well.
            if (frames > 0 && frames % kPrintRetryFrames == 0 && IsCardPrinterAvailable())
                queue.ResumePrintJobs();
            // The staff can give up the jobs with the service switch, but only while the printer
            // cannot go on. With a printer that can, the next retry resumes them.
            if (status == 1 && IOUtility::IsTriggered(IO::Switch::Service))
                queue.CancelPrintJobs();
            break;
        }
        case PrintStep::Remind:
            if (m_runner.IsFirstFrameOfStep()) {
                ui::SetCreditDisplayMode(CreditDisplayMode::WithService);
                // The reminder is asked for only when a print of the player is still running, and
                // waited for only when it could really be shown. In the other cases the state just
                // waits for m_printAvailability to be idle.
                if (HasPlayerPrintInProgress() &&
                    m_printAvailability->GetReminder().Show(kRemindPackage, "win_card_remind"))
                    m_printAvailability->WaitForReminder();
            }
            if (m_printAvailability->IsIdle())
                Pass(&CTotalResultScene::StateFuncExit);
            break;
    }
}
