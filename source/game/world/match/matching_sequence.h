#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/core/component.h"
#include "game/core/fwd.h"

struct StageRecord;

namespace Game {

class IGameFumenBotUpdater;
class IGameFumenPlayResult;

/// Finds the other players of a track, starts them together and keeps them told of each other. No wait on it is
/// without end.
class IGameMatchingSequence : public IGameComponent {
public:
    virtual void Start() = 0;
    virtual void Stop() = 0;

    /// The members are settled.
    virtual bool IsMatchingFinished() const = 0;
    virtual int GetMemberCount() const = 0;
    /// Seconds; the same on every member's cabinet.
    virtual std::optional<std::uint32_t> GetSessionTimestamp() const = 0;
    virtual bool ShouldRunBots() const = 0;
    virtual void CreateBots(IGameFumenBotUpdater& factory) = 0;

    virtual void SetPlayResult(std::shared_ptr<const IGameFumenPlayResult> result) = 0;
    /// The track may start.
    virtual bool IsSyncStarted() const = 0;

    virtual bool AreAllMembersFinished() const = 0;
    virtual bool AreAllOnlineMembersFinished() const = 0;
    virtual bool IsAnyOpponentAboveBorder() const = 0;
    /// Fills in the own id and the partners. The record's progress must be set.
    virtual void WriteMembers(StageRecord& stage) const = 0;
};

}  // namespace Game
