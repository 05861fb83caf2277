/*
 * Runs a sheet from its opening to the last unlock window as states of m_runner: open, stamp,
 * close, then one state per unlock window until none is left and it is idle again. The stamping is
 * a loop of steps over m_position. Each stamp's amounts wait in m_rewards until they are released,
 * and the items collected there are handed over after the sheet has closed. The squares must be
 * set before Open, since the loop reads m_squares for each further stamp.
 */
#include "io/input.h"
#include "scene/result/total/stamps/stamp_bonus_component.h"
#include "scene/result/total/stamps/stamp_sheet_opening.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/windows/music_unlock_window.h"

// The stamping of a sheet, square by square, and the hand-over of what the squares gave.

namespace {

constexpr int kStampSound = 126;
constexpr int kStampLoopSound = 52;
// A fraction of a second: at 60 frames per second the wait is 60 / 8 = 7 frames.
constexpr int kShortWaitDivisor = 8;
constexpr int kPayWaitSeconds = 3;
constexpr int kFinalWaitSeconds = 3;

}  // namespace

// True on the frame START is pressed, and for as long as the scene's hold is on.
bool CTotalResultStampBonusComponent::IsSkip() const {
    return IOUtility::IsTriggered(IO::Switch::Start) || m_autoAdvance;
}

void CTotalResultStampBonusComponent::Open() {
    m_runner.ChangeState(&CTotalResultStampBonusComponent::StateFuncOpen);
}

void CTotalResultStampBonusComponent::HandOverWithoutSheet() {
    // The scene has counted the first stamp already: what it gave is paid without being shown.
    m_rewards.ReleaseAll();
    // No window will open for these rewards, so they are granted directly, charts by their own
    // call. Clearing the list afterwards keeps them from being granted again.
    for (const RewardUnlock& reward : m_rewards.Rewards()) {
        if (reward.kind == 'e')
            scene::GrantChartReward(reward.itemId);
        else
            scene::GrantItemReward(reward);
    }
    m_rewards.Rewards().clear();
    m_active = false;
    m_runner.ChangeState(&CTotalResultStampBonusComponent::StateFuncIdle);
}

void CTotalResultStampBonusComponent::StateFuncOpen() {
    QZ2D::CLayerBase* layer = GetSheetLayer();
    // Without its layer there is no animation whose end could be awaited.
    if (!layer) {
        HandOverWithoutSheet();
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        m_active = true;
        scene::OpenStampSheet(m_layers, *layer, m_title, m_explanation);
    }
    if (layer->IsPastLabel("in_end"))
        m_runner.ChangeState(&CTotalResultStampBonusComponent::StateFuncStamp, StampStep::Stamp);
}

// One stamp goes from Stamp through StampAnimation and Pay if it pays a currency, or through
// ShortWait if not, and then to Advance. Advance either returns to Stamp for the next square or
// ends in FinalWait.
void CTotalResultStampBonusComponent::StateFuncStamp() {
    const int fps = FramesPerSecond();
    const std::uint32_t frames = m_runner.GetFramesInStep();
    QZ2D::CLayerBase* stamp = m_layers.GetLayer(GetSquareLayerIndex(m_position));
    switch (m_runner.GetStep<StampStep>()) {
        case StampStep::Stamp:
            if (stamp) {
                stamp->SetFrameLabel("on", false, true);
                stamp->Play(true);
            }
            CtrlSound::Play(Sound::Bank::System, kStampSound);
            m_runner.ChangeStep(m_rewards.GetPendingPackets() != 0 || m_rewards.GetPendingBlocks() != 0
                                    ? StampStep::StampAnimation
                                    : StampStep::ShortWait);
            break;
        case StampStep::ShortWait:
            if (frames >= static_cast<std::uint32_t>(fps / kShortWaitDivisor) || IsSkip())
                m_runner.ChangeStep(StampStep::Advance);
            break;
        case StampStep::StampAnimation:
            // "on" comes before "loop": the stamp has landed once its clip reaches "loop".
            if (!stamp || stamp->IsPastLabel("loop"))
                m_runner.ChangeStep(StampStep::Pay);
            break;
        case StampStep::Pay:
            // The amounts go out after one second and the step ends after three, at 60 frames per
            // second on frames 60 and 180. Neither START nor the hold shortens this.
            if (frames == static_cast<std::uint32_t>(fps))
                m_rewards.ReleaseAll();
            if (frames >= static_cast<std::uint32_t>(kPayWaitSeconds * fps)) {
                m_rewards.ReleaseAll();
                m_runner.ChangeStep(StampStep::Advance);
            }
            break;
        case StampStep::Advance:
            // Counts the stamp just made. With 3 to add, the position moves on twice and stays on
            // the third square. The first stamp never reaches m_countStamp, as the scene has
            // already counted it.
            if (++m_stampsAdded >= m_stampsToAdd) {
                m_runner.ChangeStep(StampStep::FinalWait);
                break;
            }
            ++m_position;
            if (m_countStamp)
                m_countStamp();
            // Has to precede the Stamp step, which picks its path by the pending amounts.
            SetPendingBonus(m_squares[static_cast<std::size_t>(m_position)]);
            if (IsLarge()) {
                // While a bonus is held, SetNextBonusPreview refuses every square. The search
                // begins at the square about to be stamped, so that one can be the preview itself.
                ClearNextBonus();
                for (int square = m_position; square < m_size; ++square) {
                    if (SetNextBonusPreview(square, m_squares[static_cast<std::size_t>(square)]))
                        break;
                }
            }
            m_runner.ChangeStep(StampStep::Stamp);
            break;
        case StampStep::FinalWait:
            // Ends by itself after three seconds, or after one second at the earliest if skipped.
            if (frames >= static_cast<std::uint32_t>(kFinalWaitSeconds * fps) ||
                (frames >= static_cast<std::uint32_t>(fps) && IsSkip())) {
                CtrlSound::Stop(Sound::Bank::System, kStampLoopSound);
                m_runner.ChangeState(&CTotalResultStampBonusComponent::StateFuncClose);
            }
            break;
    }
}

void CTotalResultStampBonusComponent::StateFuncClose() {
    QZ2D::CLayerBase* layer = GetSheetLayer();
    if (!layer) {
        HandOverWithoutSheet();
        return;
    }
    // Pays whatever is still pending before the items are handed over.
    m_rewards.ReleaseAll();
    if (scene::CloseStampSheet(*layer, m_runner.IsFirstFrameOfState()))
        StartNextReward();
}

// Called after the sheet has closed and again after each window, it opens the window for the next
// reward or, with none left, returns to idle.
void CTotalResultStampBonusComponent::StartNextReward() {
    const scene::StampUnlockShow::Window window = scene::StampUnlockShow::GetNextWindow(m_rewards.Rewards());
    // An unlock window waits for the player, whatever the scene asked.
    if (window != scene::StampUnlockShow::Window::None)
        m_autoAdvance = false;
    m_active = window != scene::StampUnlockShow::Window::None;
    scene::ChangeToUnlockState(m_runner, window, &CTotalResultStampBonusComponent::StateFuncIdle,
                               &CTotalResultStampBonusComponent::StateFuncItemUnlock,
                               &CTotalResultStampBonusComponent::StateFuncMusicUnlock);
}

// Steps the open window each frame, and a false result means that it is done.
void CTotalResultStampBonusComponent::StateFuncItemUnlock() {
    if (!m_unlocks.Step(m_runner.IsFirstFrameOfState(), m_rewards.Rewards(), m_itemWindow.get(), m_musicWindow))
        StartNextReward();
}

void CTotalResultStampBonusComponent::StateFuncMusicUnlock() {
    // The first-frame test asks the runner about the current state, so the shared body works for
    // both.
    StateFuncItemUnlock();
}
