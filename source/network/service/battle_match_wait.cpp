#include "network/service/battle_match_wait.h"

#include <algorithm>
#include <utility>

#include "framework/test_mode.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "host/zel/time.h"
#include "network/service/request_core.h"

namespace network {
namespace {

constexpr std::uint32_t kLevelGroupBits = 4;
constexpr std::uint32_t kLevelGroupMask = (1u << kLevelGroupBits) - 1;
constexpr std::uint32_t kFirstUltimateRank = 21;
constexpr std::uint32_t kLastUltimateRank = 25;
constexpr float kMsPerSecond = 1000.0f;

struct ModeKinds {
    std::int32_t mode;
    std::vector<std::int32_t> kinds;
};

const ModeKinds kModeKinds[] = {
    {8, {17, 18, 19, 21, 20}},
    {7, {25, 38, 39}},
    {9, {31, 32, 34, 35, 36}},
};

enum BattleEvent : std::int32_t { kArenaEvent = 0, kSingleEvent = 1, kMegamixEvent = 2 };

bool HasWaiting(const LoungeReply& reply) {
    return !reply.musicIds.empty();
}

bool IsUltimateRanked() {
    const std::uint32_t rank = Arena::GetArenaPlayerData().GetRankId();
    return rank >= kFirstUltimateRank && rank <= kLastUltimateRank;
}

LoungePredicate Near(std::int32_t kind, std::uint32_t tolerance) {
    return [kind, tolerance](const LoungeReply& reply) {
        return IsLevelNear(reply, static_cast<std::uint32_t>(GetArenaMatchingLevel(kind)), tolerance);
    };
}

LoungePredicate UltimateWaiting() {
    return [](const LoungeReply& reply) { return HasWaiting(reply) && IsUltimateRanked(); };
}

LoungePredicate AnyWaiting() {
    return HasWaiting;
}

}  // namespace

bool IsLevelNear(const LoungeReply& reply, std::uint32_t ownLevel, std::uint32_t tolerance) {
    const std::uint32_t ownGroup = ownLevel >> kLevelGroupBits;
    return std::ranges::any_of(reply.musicIds, [&](std::uint32_t level) {
        if ((level & kLevelGroupMask) != (ownLevel & kLevelGroupMask))
            return false;
        const std::uint32_t group = level >> kLevelGroupBits;
        return (group > ownGroup ? group - ownGroup : ownGroup - group) <= tolerance;
    });
}

BattleMatchWaitChecker::BattleMatchWaitChecker(std::vector<std::pair<std::int32_t, LoungePredicate>> kinds,
                                               std::function<float()> clock)
    : m_clock(std::move(clock)) {
    for (auto& [kind, predicate] : kinds)
        m_queue.push_back(std::make_shared<Task>(Task{.kind = kind, .predicate = std::move(predicate)}));
}

float BattleMatchWaitChecker::Now() const {
    if (m_clock)
        return m_clock();
    return static_cast<float>(zel_time_now_msec(ZelClock::Own)) / kMsPerSecond;
}

bool BattleMatchWaitChecker::IsWaiting(std::int32_t kind) const {
    const auto found = m_results.find(kind);
    return found != m_results.end() && found->second;
}

bool BattleMatchWaitChecker::IsWaitingForMode(std::int32_t mode) const {
    const auto found = std::ranges::find(kModeKinds, mode, &ModeKinds::mode);
    return found != std::end(kModeKinds) &&
           std::ranges::any_of(found->kinds, [this](std::int32_t kind) { return IsWaiting(kind); });
}

void BattleMatchWaitChecker::Update() {
    if (m_queue.empty() && !m_current)
        return;
    if (m_current) {
        const auto& lounge = GetServiceRequest<COrbServGameLounge>();
        if (lounge.IsPending())
            return;
        bool result = false;
        if (lounge.HasSucceeded()) {
            m_current->nextTime = static_cast<float>(lounge.reply.interval) + Now();
            result = !m_current->predicate || m_current->predicate(lounge.reply);
        } else {
            m_current->nextTime = Now() + kRetrySeconds;
        }
        m_results[m_current->kind] = result;
        m_queue.push_back(std::exchange(m_current, nullptr));
        return;
    }
    if (!m_active)
        return;
    std::shared_ptr<Task> task = m_queue.front();
    m_queue.pop_front();
    if (task->nextTime >= Now()) {
        m_queue.push_back(std::move(task));
        return;
    }
    if (!OrbinetSetRequestGameLounge(static_cast<std::uint8_t>(task->kind)))
        GetServiceRequest<COrbServGameLounge>().SetStatus(gamedata::ServiceRequestStatus::Failed);
    m_current = std::move(task);
}

bool IsBattleEventOpen(std::int32_t kind) {
    const auto* arena = gamedata::FindGameData<CArenaInfoGameData>();
    if (!arena || !arena->rankMatchTargets.contains(kind))
        return false;
    return framework::GetTestModeState().active || (arena->isOpen && gamedata::GetPlayerInfo().hasCard);
}

std::shared_ptr<IBattleMatchWaitChecker> CreateBattleMatchWaitChecker() {
    std::vector<std::pair<std::int32_t, LoungePredicate>> kinds = {
        {21, AnyWaiting()}, {31, Near(31, 0)}, {32, Near(32, 1)}, {25, AnyWaiting()}};
    if (IsBattleEventOpen(kArenaEvent)) {
        kinds.insert(kinds.end(), {{17, Near(17, 0)}, {18, Near(18, 1)}, {19, Near(19, 2)}, {20, UltimateWaiting()}});
    }
    if (IsBattleEventOpen(kSingleEvent))
        kinds.insert(kinds.end(), {{34, Near(34, 0)}, {35, Near(35, 1)}, {36, UltimateWaiting()}});
    if (IsBattleEventOpen(kMegamixEvent))
        kinds.insert(kinds.end(), {{38, Near(38, 0)}, {39, Near(39, 1)}});
    return std::make_shared<BattleMatchWaitChecker>(std::move(kinds));
}

}  // namespace network
