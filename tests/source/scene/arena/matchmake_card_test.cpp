#include <gtest/gtest.h>

#include "scene/arena/matchmake_card.h"
#include "ui/profile/player_titles.h"

namespace Arena {
namespace {

// A card shows the player's own pro team, else the team that the player supports, marked as a supporter's; a number
// past the last team is no team at all.
TEST(MatchMakeCard, TheTeamShownIsTheProTeamElseTheOneSupported) {
    const struct {
        std::uint8_t pro, supported;
        std::int32_t shown;
        bool supporterOnly;
    } cases[] = {
        {0, 0, 0, false}, {3, 0, 3, false}, {3, 5, 3, false}, {0, 5, 5, true},
        {8, 1, 8, false}, {9, 2, 2, true},  {0, 9, 0, false}, {255, 255, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDisplayTeam(c.pro, c.supported), c.shown) << +c.pro << " " << +c.supported;
        EXPECT_EQ(IsSupporterOnly(c.pro, c.supported), c.supporterOnly) << +c.pro << " " << +c.supported;
    }
}

// The game's own name has a plate of its own only under an artist's or a staff title.
TEST(MatchMakeCard, OnlyArtistAndStaffTitlesKnowTheSpecialName) {
    EXPECT_EQ(GetTitleEffectSymbol(PlayerTitleKind::Artist, "QUILL"), "eff_qmrw_sp");
    EXPECT_EQ(GetTitleEffectSymbol(PlayerTitleKind::Staff, "QUILL"), "eff_qmrw_sp");
    EXPECT_EQ(GetTitleEffectSymbol(PlayerTitleKind::Artist, "QUILLS"), "eff_qmrw_artist");
    EXPECT_EQ(GetTitleEffectSymbol(PlayerTitleKind::Staff, "ANNA"), "eff_qmrw_staff");
    EXPECT_EQ(GetTitleEffectSymbol(PlayerTitleKind::Music, "QUILL"), "eff_floor_music");
    EXPECT_EQ(GetTitleEffectSymbol(PlayerTitleKind::None, "QUILL"), "eff_default");
}

}  // namespace
}  // namespace Arena
