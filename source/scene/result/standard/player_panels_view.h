#pragma once

#include "qz2d/layers/layer.h"
#include "scene/result/standard/result_texts.h"

namespace scene {

class ResultMemberWidgets;

}  // namespace scene

struct StageRecord;

namespace scene {

/// The player's own panel and those of the cabinets that played the track together, on the panel's main layer.
struct PlayerPanelsView {
    QZ2D::CLayerBase& layer;
    ResultTextSet& texts;
    const StageRecord& stage;
    ResultMemberWidgets& widgets;

    void SetupPlayerData() const;
    void SetupMatchingMembers() const;

private:
    void SetupRivalPanel(const std::string& base, int member) const;
};

/// The place of a value among the player's and the members' values, 1 to 4; ties share the better place.
int GetMatchingRank(const StageRecord& stage, std::uint32_t value);
/// A member's location with the mark of its cabinet high-score rank.
std::string FormatMemberLocation(std::string_view location, int hiscoreRank);
/// On a load thread: lays out the player's and the members' names, locations and titles and the members' scores in
/// their font sets, for the frame that makes the panels.
void LayOutPlayerPanelTexts(const StageRecord& stage);

}  // namespace scene
