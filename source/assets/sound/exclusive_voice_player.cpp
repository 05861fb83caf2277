/*
 * Speaks the navigator's lines in the order they were asked for. Play turns a category into a bank
 * and queues the line with its timing already settled. Update, called each frame, takes the front
 * line, waits out its delay, starts the sound and ends it when its time is up. Stop and PlayNow
 * cut in by dropping the current line and the queue together.
 */
#include "assets/sound/exclusive_voice_player.h"

#include <algorithm>

#include "host/zel/time.h"

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

namespace Bank = Sound::Bank;

constexpr VoiceCategoryBank kVoiceCategories[] = {
    {assets::VoiceCategory::vo001_01_title, Bank::VoiceTitle, "01_title"},
    {assets::VoiceCategory::vo001_02_entry, Bank::VoiceEntry, "02_entry"},
    {assets::VoiceCategory::vo001_03_modeselect, Bank::VoiceModeSelect, "03_modeselect"},
    {assets::VoiceCategory::vo001_04_customize, Bank::VoiceCustomize, "04_customize"},
    {assets::VoiceCategory::vo001_05_halgene, Bank::VoiceGenerator, "05_halgene"},
    {assets::VoiceCategory::vo001_07_musicselect, Bank::VoiceMusicSelect, "07_musicselect"},
    {assets::VoiceCategory::vo001_08_matching, Bank::VoiceMatching, "08_matching"},
    {assets::VoiceCategory::vo001_09_comp, Bank::VoiceCompletion, "09_comp"},
    {assets::VoiceCategory::vo001_10_result, Bank::VoiceResult, "10_result"},
    {assets::VoiceCategory::vo001_11_totalresult, Bank::VoiceTotalResult, "11_totalresult"},
    {assets::VoiceCategory::vo001_12_end, Bank::VoiceEnd, "12_end"},
    {assets::VoiceCategory::vo001_13_system, Bank::VoiceSystem, "13_system"},
    {assets::VoiceCategory::vo001_14_megamix, Bank::VoiceMegamix, "14_megamix"},
    {assets::VoiceCategory::vo001_15_arena, Bank::VoiceArena, "15_arena"},
};

CrewVoiceLoader::Categories NamesByBank(std::span<const VoiceCategoryBank> categories) {
    CrewVoiceLoader::Categories names;
    for (const VoiceCategoryBank& row : categories)
        names.emplace(row.bank, row.name);
    return names;
}

}  // namespace

std::span<const VoiceCategoryBank> GetVoiceCategories() {
    return kVoiceCategories;
}

// The rows are copied, so the span itself has to live only for this call; the strings behind their
// `name` pointers are not copied into m_banks and must live on.
ExclusiveVoicePlayer::ExclusiveVoicePlayer(std::span<const VoiceCategoryBank> categories)
    : CrewVoiceLoader(NamesByBank(categories)), m_banks(categories.begin(), categories.end()) {}

std::optional<int> ExclusiveVoicePlayer::FindBank(assets::VoiceCategory category) const {
    const auto row = std::ranges::find(m_banks, category, &VoiceCategoryBank::category);
    return row != m_banks.end() ? std::optional(row->bank) : std::nullopt;
}

bool ExclusiveVoicePlayer::Play(assets::VoiceCategory category, int index, const LineTiming& timing) {
    const std::optional<int> bank = FindBank(category);
    // The length is settled when the line is queued, not when it starts. An explicit duration of 0
    // counts as given and does not fall back to the sound's own length.
    if (bank)
        m_queue.push_back(
            {*bank, index, timing.delayMs, timing.durationMs ? *timing.durationMs : GetLengthMs(*bank, index)});
    return bank.has_value();
}

bool ExclusiveVoicePlayer::PlayNow(assets::VoiceCategory category, int index, const LineTiming& timing) {
    // Comes before the category is looked up, so a category without a bank still silences what was
    // being said.
    Stop();
    return Play(category, index, timing);
}

void ExclusiveVoicePlayer::Stop() {
    if (m_line)
        EndLine();
    m_queue.clear();
}

// Needs a current line, since m_line is dereferenced unchecked: Stop tests for one and Update has
// one by then.
void ExclusiveVoicePlayer::EndLine() {
    if (IsPlaying(m_line->bank, m_line->index))
        CtrlSound::Stop(m_line->bank, m_line->index);
    m_line.reset();
}

void ExclusiveVoicePlayer::Update() {
    const std::int64_t now = zel_time_tick_msec();
    // A new line is taken only when none is current, so after a line ends the next one begins its
    // delay in a later call.
    if (!m_line) {
        if (m_queue.empty())
            return;
        m_line = m_queue.front();
        m_queue.pop_front();
        m_startTime = now + m_line->delayMs;
        m_started = false;
    }
    // A sound that someone else has started is waited for.
    if (!m_started && now >= m_startTime && !IsPlaying(m_line->bank, m_line->index)) {
        CtrlSound::Play(m_line->bank, m_line->index);
        m_started = true;
    }
    // Taken at 1000 with a delay of 200 and a duration of 1500, a line may start from 1200 and
    // ends in the first frame at or after 2700.
    if (m_started && now >= m_startTime + m_line->durationMs)
        EndLine();
}

}  // namespace CtrlSdNameSpace2::CtrlSound
