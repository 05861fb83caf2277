#include <gtest/gtest.h>

#include "gamedata/music/chart_availability.h"
#include "gamedata/registry.h"
#include "platform/region.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "scene/music_select/megamix_level_select_view.h"
#include "tests/support/layer_stage.h"

namespace MusicSelectComponent {
namespace {

class MegamixLevelSelectView : public test::LayerStage {
protected:
    /// Music select's window and the level plates.
    static constexpr int kPackages[] = {36, 179};

    MegamixLevelSelectView() : LayerStage(test::Sandbox::Data::Built) {}
    void SetUp() override {
        LayerStage::SetUp();
        CreateGameDataRegistry();
        ASSERT_TRUE(GraphicUtility::StartPackageLoader());
        qz2d::LoadLanguagePacks(platform::RegionCode::A);
        ASSERT_TRUE(GraphicUtility::LoadIfsList(kPackages));
    }
    void TearDown() override {
        GraphicUtility::ReleaseIfsList(kPackages);
        GraphicUtility::StopPackageLoader();
        gamedata::DestroyGameDataRegistry();
        LayerStage::TearDown();
    }
};

TEST_F(MegamixLevelSelectView, ACardNamesAChartNamedApartFromItsMusicByThatName) {
    const std::shared_ptr<IMegamixLevelSelectView> view = CreateMegamixLevelSelectView();
    const std::shared_ptr<IMegamixLevelSelectPartialCardView> card = view->GetCard(0);
    ASSERT_TRUE(card && !view->GetCard(5) && !view->GetCard(-1));
    const MusicInfoEntry* music = FindMusic(26);
    ASSERT_TRUE(music);
    card->SetMusic(26, 3);
    EXPECT_EQ(card->GetTitleText(), "[f:12][c:FFFFFFFF][sz:22]Palimpsest (Second Hand)/The Scriptorium");
    card->SetMusic(26, 0);
    EXPECT_EQ(card->GetTitleText(), "[f:12][c:FFFFFFFF][sz:22]" + music->display_title + "/" + music->artist_name);
    // A music that the database lacks leaves the card as it was.
    card->SetMusic(4095, 0);
    EXPECT_EQ(card->GetTitleText(), "[f:12][c:FFFFFFFF][sz:22]" + music->display_title + "/" + music->artist_name);
}

}  // namespace
}  // namespace MusicSelectComponent
