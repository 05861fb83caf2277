/*
 * Keeps the player's place in each story, reads it from the load reply and writes it back with the
 * save. Loading fills the entries from the reply or with starting values, merges in the step that
 * the two story items hold, and then derives the open flags and step texts. A copy of the result
 * is kept as the state at load. Saving sends the entries marked as changed and stores the current
 * story's step in the items, from which the next load finds the current story again.
 */
#include "gamedata/battle/story_game_data.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/data_table.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kNoStepText = "- / -";
constexpr const char* kLogCategory = "CStoryGameData::ReadLoadReply";
constexpr int kCharacterLevelToOpen = 10;

/// The opponents of this story grow with each clear.
constexpr int kEndlessStoryId = 19;
constexpr float kEndlessGrowth = 0.1f;

/// A new player joins this story part of the way in.
constexpr int kJoinedStoryId = 24;
constexpr int kJoinedStep = 248;
constexpr int kJoinedParam = 18270;

// Before the stories had records, two items held one step through stories 0 to 2.
constexpr std::uint32_t kStepItemId = 0;
constexpr std::uint32_t kParamItemId = 1;
constexpr int kLastItemStory = 2;
// Indexed by story: passing step 18 clears story 1, and passing step 35 clears story 2.
constexpr std::array<int, kLastItemStory + 1> kLastStepOfItemStory = {0, 18, 35};

// Story 0 stands in for any id out of range, so the result can always index the entries.
constexpr int ToIndex(int storyId) {
    return storyId >= 0 && storyId < gamedata::kStoryCount ? storyId : 0;
}

// A step without a successor of its own goes on to the first step that lists it among its
// alternatives, and 0 means that there is none. The search runs over the whole step table.
int GetNextStep(int stepIndex) {
    if (const int next = gamedata::GetStoryStep(stepIndex).next)
        return next;
    for (int index = 1; index < gamedata::kStoryStepCount; ++index) {
        if (std::ranges::count(gamedata::GetStoryStep(index).alternatives, stepIndex) > 0)
            return index;
    }
    return 0;
}

// The given step's own text comes first, then that of the nearest later step that has one. A walk
// that ends without a text gives the placeholder.
std::string FindStepText(int stepIndex) {
    // The steps may run in a circle.
    for (int walked = 0; walked < gamedata::kStoryStepCount && stepIndex != 0 && stepIndex != gamedata::kStoryFinished;
         ++walked) {
        if (const StoryStep& step = gamedata::GetStoryStep(stepIndex); step.HasText())
            return step.GetText();
        stepIndex = GetNextStep(stepIndex);
    }
    return std::string(kNoStepText);
}

const BattleMemberParam* FindOpponent(const StoryStep& step) {
    return gamedata::GameData<CBattleMemberGameData>().FindParam(gamedata::BattleMemberType::Opponent,
                                                                 step.GetOpponentId());
}

/// A battle step without its opponent is a fault of the tables.
void ReportMissingOpponents() {
    // The tables stay while their data does, so their faults are told once.
    static gamedata::DataCache<bool> reported;
    if (std::exchange(*reported, true))
        return;
    for (int index = 1; index < gamedata::kStoryStepCount; ++index) {
        if (const StoryStep& step = gamedata::GetStoryStep(index);
            step.type == StoryStep::kBattleType && !FindOpponent(step))
            zel_log_warning(
                kLogCategory,
                "step %d of story %d fights opponent %d, whom the character parameters lack; its target is 1", index,
                step.story, step.GetOpponentId());
    }
}

}  // namespace

void CStoryGameData::Reset() {
    // Naming only the id sets all other fields back to their defaults.
    for (int id = 0; id < gamedata::kStoryCount; ++id)
        m_entries[id] = {.storyId = id};
    m_entriesAtLoad = m_entries;
    m_currentStory = 0;
}

bool CStoryGameData::ReadLoadReply(platform::PropertyNode reply) {
    Reset();
    if (reply.Has("story")) {
        const std::vector<platform::PropertyNode> nodes = reply.All("story/info");
        // At most one record for each story but story 0 is read. Of two records for one story the
        // later wins.
        for (platform::PropertyNode info : nodes | std::views::take(gamedata::kStoryCount - 1))
            ReadProgress(info);
    } else {
        // A reply without a story node means a new player. These starting values are not marked as
        // changed, so they are not sent until something else marks them.
        for (StoryEntry& entry : m_entries)
            entry.progress = gamedata::GetFirstStoryStep(entry.storyId);
        m_entries[kJoinedStoryId].progress = kJoinedStep;
        m_entries[kJoinedStoryId].progressParam = kJoinedParam;
    }

    const CPlayerItemGameData& items = gamedata::GetPlayerItems();
    // A value too large for an int turns negative in the cast and then counts as no step.
    const int itemStep = std::max(static_cast<int>(items.GetOwnedParam(gamedata::ItemType::Story, kStepItemId)), 0);
    // Once story 2 has a clear, the items no longer alter the entries, though their step still
    // decides the current story below.
    if (m_entries[kLastItemStory].clearCount == 0)
        ConvertItemProgress(itemStep, static_cast<int>(items.GetOwnedParam(gamedata::ItemType::Story, kParamItemId)));

    ReportMissingOpponents();
    UpdateOpenFlags();
    UpdateStepTexts();
    // Copied last, so that the state at load also has the converted steps, the open flags and the
    // texts.
    m_entriesAtLoad = m_entries;
    m_currentStory = gamedata::GetStoryStep(itemStep).story;
    return m_entries[m_currentStory].open;
}

void CStoryGameData::ReadProgress(platform::PropertyNode info) {
    const int id = ToIndex(info.Get("story_id"));
    if (id == 0)
        return;
    StoryEntry& entry = m_entries[id];
    const int step = info.Get("progress_id");
    // A step that the table gives to another story cannot be resumed here. The entry then goes
    // back to its story's first step with parameter 0 and is marked, so that the next save sends
    // the new place. The clear count and route flags are kept as they came.
    entry.changed = gamedata::GetStoryStep(step).story != id;
    entry.progress = entry.changed ? gamedata::GetFirstStoryStep(id) : step;
    entry.progressParam = entry.changed ? 0 : info.Get("progress_param");
    entry.clearCount = entry.clearCountAtLoad = info.Get("clear_cnt");
    entry.routeFlags = info.Get<std::uint32_t>("route_flg");
}

// Replays the steps up to the item's step: those before it count as passed, and the last becomes
// its story's progress. An item step of 20 goes past step 18 and so gives story 1 a clear, but
// does not reach step 35. An item step of 0 changes nothing.
void CStoryGameData::ConvertItemProgress(int itemStep, int itemParam) {
    for (int step = 1; step <= itemStep && step < gamedata::kStoryStepCount; ++step) {
        const int story = gamedata::GetStoryStep(step).story;
        if (story == 0)
            continue;
        StoryEntry& entry = m_entries[story];
        // The step reached is not yet passed, so it returns before the route flag and the clear
        // are set. A player standing on step 18 has not cleared story 1.
        if (step == itemStep) {
            entry.progress = step;
            entry.progressParam = itemParam;
            return;
        }
        entry.changed = true;
        // The step two after the story's first sets bit 2, which is the value 4. The limit keeps
        // the flags to the steps that a route can hold.
        if (const int position = step - gamedata::GetFirstStoryStep(story); position < gamedata::kStoryRouteStepCount)
            entry.routeFlags |= 1u << position;
        if (story <= kLastItemStory && step == kLastStepOfItemStory[story])
            entry.clearCount = entry.clearCountAtLoad = 1;
    }
}

bool CStoryGameData::WriteSaveRequest(platform::PropertyNode request) const {
    const platform::PropertyNode list = request.Child("story");
    for (const StoryEntry& entry : m_entries) {
        // The mark is not taken back here, so an entry that stays marked is sent again with the
        // next save.
        if (!entry.changed)
            continue;
        list.Append("info")
            .Put("story_id", entry.storyId)
            .Put("progress_id", entry.progress)
            .Put("progress_param", entry.progressParam)
            .Put("clear_cnt", entry.clearCount)
            .Put("route_flg", entry.routeFlags);
    }

    const StoryEntry& current = m_entries[m_currentStory];
    const int nextStory = ToIndex(gamedata::GetStoryRow(m_currentStory).nextStory);
    // After a finished story the step item moves on to the next story's first step, which makes
    // that story current at the next load. If the next story already had a clear at load, the item
    // keeps the finished mark instead.
    const bool goesOn = current.progress == gamedata::kStoryFinished && m_entries[nextStory].clearCountAtLoad < 1;
    // This alters the player's items although the method itself is const.
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Story, kStepItemId,
                                         goesOn ? gamedata::GetFirstStoryStep(nextStory) : current.progress);
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Story, kParamItemId, current.progressParam);
    return true;
}

// Whoever changes the entry must also set its changed flag, or the save leaves it out. The step
// text does not follow a new progress until UpdateStepTexts runs.
StoryEntry& CStoryGameData::GetEntry(int storyId) {
    return m_entries[ToIndex(storyId)];
}

const StoryEntry& CStoryGameData::GetEntryAtLoad(int storyId) const {
    return m_entriesAtLoad[ToIndex(storyId)];
}

int CStoryGameData::GetBattleTarget(int stepIndex) const {
    const StoryStep& step = gamedata::GetStoryStep(stepIndex);
    const BattleMemberParam* opponent = FindOpponent(step);
    if (step.type != StoryStep::kBattleType || !opponent)
        return 1;
    // Uses the clears at load, so a clear during this session does not make the opponent stronger
    // yet. Five clears give half as much again: 1000 hit points become 1500. For other stories the
    // factor is 1.
    const int clears = step.story == kEndlessStoryId ? m_entries[kEndlessStoryId].clearCountAtLoad : 0;
    return static_cast<int>(static_cast<float>(opponent->status.hp) *
                            (kEndlessGrowth * static_cast<float>(clears) + 1.0f));
}

bool CStoryGameData::IsOpen(const gamedata::StoryRow& story) const {
    // An id of 0 or out of range counts as met, and the test comes first so that it never indexes
    // the entries. A story cleared in this session does not open others, because the count at load
    // decides.
    const auto isCleared = [this](int id) { return ToIndex(id) == 0 || m_entries[id].clearCountAtLoad > 0; };
    if (!std::ranges::all_of(story.requiredStories, isCleared))
        return false;
    const CPlayerItemGameData& items = gamedata::GetPlayerItems();
    // A story that names an item needs it to be owned and its value to reach the minimum.
    if (story.itemType && (!items.IsItemOwned(*story.itemType, story.itemId) ||
                           items.GetItemParam(*story.itemType, story.itemId) < story.minimumItemValue))
        return false;
    const auto exp = static_cast<int>(items.GetItemParam(gamedata::ItemType::CrewExp, story.characterId));
    // Character 0 means that no character's level is asked for.
    return story.characterId == 0 || gamedata::GetBattleLevelOfExp(exp) >= kCharacterLevelToOpen;
}

void CStoryGameData::UpdateOpenFlags() {
    for (StoryEntry& entry : m_entries)
        entry.open = IsOpen(gamedata::GetStoryRow(entry.storyId));
}

void CStoryGameData::UpdateStepTexts() {
    for (StoryEntry& entry : m_entries) {
        // A story not begun or already finished has no step to show, so it gets the text found
        // from its first step on.
        const bool atStart = entry.progress == 0 || entry.progress == gamedata::kStoryFinished;
        entry.stepText = FindStepText(atStart ? gamedata::GetFirstStoryStep(entry.storyId) : entry.progress);
    }
}
