/*
 * Loads the packages that the level select view needs, takes a card from the view and compares its
 * title text after each change of music and chart.
 */
#include <gtest/gtest.h>

#include "gamedata/music/chart_availability.h"
#include "scene/music_select/megamix_level_select_view.h"
#include "tests/source/scene/music_select/package_stage.h"

namespace MusicSelectComponent {
namespace {

/// Music select's window and the level plates.
constexpr int kPackages[] = {36, 179};

class MegamixLevelSelectView : public test::MusicSelectPackageStage {
protected:
    MegamixLevelSelectView() : MusicSelectPackageStage(kPackages) {}
};

TEST_F(MegamixLevelSelectView, ACardNamesAChartNamedApartFromItsMusicByThatName) {
    const std::shared_ptr<IMegamixLevelSelectView> view = CreateMegamixLevelSelectView();
    const std::shared_ptr<IMegamixLevelSelectPartialCardView> card = view->GetCard(0);
    // Indexes outside the cards, here 5 and -1, give a null card, so callers have to test the
    // pointer.
    ASSERT_TRUE(card && !view->GetCard(5) && !view->GetCard(-1));
    const MusicInfoEntry* music = FindMusic(26);
    ASSERT_TRUE(music);
    card->SetMusic(26, 3);
    // Chart 3 of music 26 has its own title, which replaces the one in the music entry. Chart 0
    // below falls back to the entry's title and artist.
    EXPECT_EQ(card->GetTitleText(), "[f:12][c:FFFFFFFF][sz:22]Palimpsest (Second Hand)/The Scriptorium");
    card->SetMusic(26, 0);
    EXPECT_EQ(card->GetTitleText(), "[f:12][c:FFFFFFFF][sz:22]" + music->display_title + "/" + music->artist_name);
    // A music that the database lacks leaves the card as it was.
    card->SetMusic(4095, 0);
    EXPECT_EQ(card->GetTitleText(), "[f:12][c:FFFFFFFF][sz:22]" + music->display_title + "/" + music->artist_name);
}

}  // namespace
}  // namespace MusicSelectComponent
