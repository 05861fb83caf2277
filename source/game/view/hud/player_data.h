#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/component.h"

// What the views tell a player's panel, whatever its layout. A panel does what its layout has room for and ignores
// the rest. All calls come from the owning view, on the main thread.
namespace Game::Hud {

/// In a chat stamp catalogue.
using ChatStampKey = std::optional<int>;

class IHudPlayerData : public IGameComponent {
public:
    virtual void SetName(std::string_view name) = 0;
    /// A card that the catalogue lacks changes nothing.
    virtual void SetAppealCard(std::uint16_t cardId) = 0;
    /// The skill level, its name, its kind and its medal.
    virtual void SetRank(std::int32_t /*level*/, std::int32_t /*name*/, std::int32_t /*kind*/, std::int32_t /*medal*/) {
    }
    virtual void SetKelvance(std::uint32_t /*value*/) {}
    virtual void SetLocation(std::string_view /*location*/) {}
    virtual void SetAppealTitle(std::string_view /*title*/) {}
    virtual void SetCrew(std::uint32_t /*crewId*/, std::uint32_t /*variant*/) {}
    virtual void SetCrewByName(std::string_view /*iconName*/) {}
    virtual void SetArenaRank(std::uint32_t /*rank*/) {}
    /// A difference on the own panels, the score on a rival's.
    virtual void SetScore(std::optional<std::int32_t> /*value*/) {}
    virtual void SetRanking(std::optional<std::int32_t> /*place*/) {}
    virtual void SetGaugeType(std::uint32_t /*type*/) {}
    /// 0 to 100.
    virtual void SetGauge(float /*percent*/) {}
    virtual void SetChartLevel(std::uint32_t /*difficultyType*/, std::uint32_t /*level*/) {}
    virtual void SetTitle(std::uint32_t titleMask) = 0;
    /// One of the four messages of the panel's appeal card.
    virtual void SetMessage(std::uint32_t index) = 0;
    virtual void UpdateMessage(ChatStampKey key) = 0;
    virtual void SetLogoVisible(std::int32_t /*teamNumber*/, bool /*supporter*/) {}
};

class IHudPlayerDataWithNameAnimation : public IHudPlayerData {
public:
    virtual void StartNameAnimation() = 0;
};

class IHudRivalDataInMatching : public IHudPlayerDataWithNameAnimation {
public:
    enum class State : std::uint32_t { In = 0, Out = 1 };

    virtual bool IsPlaying() const = 0;
    virtual void SetPlaying(bool playing) = 0;
    /// Another value does nothing.
    virtual void SetRivalState(std::uint32_t state) = 0;
};

class IHudRivalDataInStageMain : public IHudPlayerData {
public:
    virtual void SetVisible(bool visible) = 0;
};

}  // namespace Game::Hud
