#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "game/core/component.h"
#include "game/world/match/host_progress_record.h"
#include "gamedata/player/player_display_data.h"

namespace Game {

class IGameFumenBotUpdater;
class IGameFumenPlayResult;

/// Finds the other players of a track, starts them together and keeps them told of each other. Every wait on it
/// ends by its own clock.
class IGameMatchingSequence : public IGameComponent {
public:
    /// Host id of no cabinet.
    static constexpr int kNoHost = 5;

    virtual void Start() = 0;
    /// Leaves the matching; every later wait on the sequence is over at once.
    virtual void Stop() = 0;

    /// The members are settled.
    virtual bool IsMatchingFinished() const = 0;
    virtual bool IsReactionEnabled() const = 0;
    /// Seconds; the same on every member's cabinet.
    virtual std::optional<std::uint32_t> GetSessionTimestamp() const = 0;
    virtual bool ShouldRunBots() const = 0;
    virtual void CreateBots(IGameFumenBotUpdater& factory) = 0;
    virtual bool IsBotHost(int hostId) const = 0;

    virtual void SetPlayResult(std::shared_ptr<const IGameFumenPlayResult> result) = 0;
    /// The track may start.
    virtual bool IsSyncStarted() const = 0;

    virtual bool AreAllMembersFinished() const = 0;
    /// The same for those who came through the online matching.
    virtual bool AreAllOnlineMembersFinished() const = 0;
    virtual bool IsAnyOpponentAboveBorder() const = 0;

    virtual int GetOwnHostId() const = 0;
    /// Each member's last record, by host id.
    virtual const HostProgressTable& GetProgressTable() const = 0;
    virtual const std::map<int, gamedata::PlayerDisplayData>& GetMembers() const = 0;
    virtual int GetMemberCount() const = 0;
    /// Whether the member plays at a cabinet of the same shop.
    virtual bool IsLocalMember(int hostId) const = 0;
};

}  // namespace Game
