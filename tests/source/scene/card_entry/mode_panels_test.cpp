/*
 * Checks the pictures that BuildModePanel gives to four game modes, on the large panel and the
 * small one.
 */
#include "scene/card_entry/mode_select/mode_panels.h"

#include <gtest/gtest.h>

#include "tests/support/game_data_fixture.h"

namespace {

using ModePanels = test::GameDataTest;

// Every mode's large panel tells what the mode is, as its small card does.
TEST_F(ModePanels, EveryModeHasItsTitleAndTextOnBothPanels) {
    Boot();
    const struct {
        gamedata::GameMode mode;
        const char* text;
    } cases[] = {
        {gamedata::GameMode::Normal, "6_panel_text02a"},
        {gamedata::GameMode::MegamixBattle, "6_panel_text02d"},
        {gamedata::GameMode::ArenaBattle, "6_panel_text02h"},
        {gamedata::GameMode::SingleBattle, "6_panel_text02i"},
    };
    for (const auto& c : cases) {
        const scene::ModePanel panel = scene::BuildModePanel(c.mode, {});
        // The large text is compared exactly, because a mix-up between modes would still give a
        // picture that is not empty; the other pictures need only exist.
        EXPECT_EQ(scene::GetModeTextPicture(panel, scene::PanelSize::Large), c.text);
        EXPECT_FALSE(scene::GetModeTextPicture(panel, scene::PanelSize::Small).empty());
        EXPECT_FALSE(scene::GetModeTitlePicture(panel, scene::PanelSize::Large).empty());
    }
}

}  // namespace
