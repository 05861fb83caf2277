#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "network/service/trade_requests.h"

// Whether somebody who would match the player is already waiting online, per online matching kind and per battle
// mode, from the service's lounge. One kind is asked at a time, in turn, each no sooner than the service allows.
namespace network {

class IBattleMatchWaitCheckerView {
public:
    virtual ~IBattleMatchWaitCheckerView() = default;
    /// False until the kind has an answer.
    virtual bool IsWaiting(std::int32_t kind) const = 0;
    /// By game mode: 7 megamix, 8 arena, 9 single; false for any other.
    virtual bool IsWaitingForMode(std::int32_t mode) const = 0;
};

class IBattleMatchWaitChecker : public IBattleMatchWaitCheckerView {
public:
    virtual void Update() = 0;
    /// Nothing new is asked while inactive; an answer on its way is still taken.
    virtual void SetActive(bool active) = 0;
};

/// What makes a lounge answer count as somebody waiting for this player.
using LoungePredicate = std::function<bool(const LoungeReply& reply)>;

class BattleMatchWaitChecker final : public IBattleMatchWaitChecker {
public:
    /// How long a kind whose question failed waits before it is asked again.
    static constexpr float kRetrySeconds = 3.0f;

    /// `clock` gives seconds; the host clock's when empty.
    BattleMatchWaitChecker(std::vector<std::pair<std::int32_t, LoungePredicate>> kinds,
                           std::function<float()> clock = {});

    bool IsWaiting(std::int32_t kind) const override;
    bool IsWaitingForMode(std::int32_t mode) const override;
    void Update() override;
    void SetActive(bool active) override { m_active = active; }

private:
    struct Task {
        float nextTime = 0;
        std::int32_t kind = 0;
        LoungePredicate predicate;
    };

    float Now() const;

    std::shared_ptr<Task> m_current;
    std::deque<std::shared_ptr<Task>> m_queue;
    std::map<std::int32_t, bool> m_results;
    bool m_active = false;
    std::function<float()> m_clock;
};

/// Kind 0 the arena, 1 the single battle, 2 the megamix battle: whether the season runs a rank match of it.
bool IsBattleEventOpen(std::int32_t kind);
/// Whether a waiting entry's matching level is that of the own, or at most `tolerance` steps away.
bool IsLevelNear(const LoungeReply& reply, std::uint32_t ownLevel, std::uint32_t tolerance);

/// The kinds that are always asked, and those of the rank matches that are open.
std::shared_ptr<IBattleMatchWaitChecker> CreateBattleMatchWaitChecker();

}  // namespace network
