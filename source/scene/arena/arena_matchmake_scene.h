#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "framework/pjo_base_scene.h"
#include "gamedata/battle/matching_mode.h"
#include "platform/state_machine.h"
#include "scene/arena/matchmake_component.h"
#include "scene/arena/matchmake_rules.h"
#include "ui/windows/yes_no_window.h"

class CmnSysOverlay;
class CNetworkSystem;

namespace Arena {

/// Gathers the players of an arena, single or megamix battle: an optional room ID on the ten-key, the local or online
/// matching with its restarts and widening, computer opponents for the empty seats, the offer of a normal play when
/// nobody came, the rule vote or the first-turn draw, and finally the battle's members, rule and seed. It always
/// returns 0; what it decided is in the battle progress and the session.
class CArenaMatchMakeScene final : public CPJOBaseScene {
public:
    CArenaMatchMakeScene();
    ~CArenaMatchMakeScene() override;

private:
    void OnDetach() override;
    void OnDraw() override;
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void OnLoaded() override;
    void OnSceneUpdate() override;

    void StateIdle() {}
    void StateInitialize();
    void StateRoomIdInput();
    void StateMatching();
    void StateNoOpponentConfirm();
    void StateSetupBattle();
    void StateRuleVote();
    void StateTurnDraw();
    void StateRankChance();
    void StateExit();

    // matchmake_matching.cpp
    void StartOnlineMatching();
    void StartLocalMatching();
    void StartMatching();
    void FinishMatching();
    CBaseMatchingInfo& GetMatchingInfo() const;
    void BeginMatching();
    void WatchMatching();
    void FillCards();
    void FillSeats();
    void FillEmptySeats();
    void ShowComputerCards();
    /// Calls `visit` for every seat but the player's own, with the number of the player card that shows it, from 1.
    void ForEachRivalSeat(const std::function<void(int card, std::uint32_t seat)>& visit) const;
    void EndSearch();

    void PlaceUnrankedPlayer() const;
    void CancelBattle();
    void DrawRoomIdWindow();
    void TakeRoomIdKey();
    std::uint32_t GetTimeLeft() const;
    bool IsCountdownOverForGood() const;
    /// The state after the battle is set up, the vote or the draw.
    void GoOnToRankChance();

    StateFuncRunner<CArenaMatchMakeScene> m_runner;
    CNetworkSystem& m_network;
    std::unique_ptr<ArenaMatchMakeComponent> m_component;
    CYesNoWindow m_question;
    std::shared_ptr<QZ2D::CLayerBase> m_roomIdWindow;
    CULKazariFont m_roomIdText;
    CmnSysOverlay* m_overlay = nullptr;
    std::optional<ArenaMatchingMode> m_mode;
    RoomIdEntry m_roomId;
    bool m_local = false;
    bool m_fillSeats = false;
    int m_seatCount = 4;
    std::uint32_t m_onlineKind = 17;
    bool m_wideningStopped = false;
    bool m_alone = false;
    std::uint32_t m_lastMatchingStartMs = 0;
    bool m_ruleVote = false;
    std::optional<std::uint32_t> m_computerDeadlineMs;  ///< In the matching state's time.
    bool m_matchingDone = false;
    int m_filledCards = 1;
};

}  // namespace Arena
