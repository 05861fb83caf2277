/*
 * Checks that a crew created off the screen is moved to its place in the room and shown. The
 * fixture needs the game data registry and the running package loader before a crew can be made,
 * and TearDown undoes them in reverse order.
 */
#include <gtest/gtest.h>

#include "gamedata/registry.h"
#include "live2d/crew/crew_component.h"
#include "qz2d/packages/package_loading.h"
#include "scene/card_entry/my_room/my_room_navigator.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "tests/support/layer_stage.h"

namespace {

class MyRoomNavigator : public test::LayerStage {
protected:
    MyRoomNavigator() : LayerStage(test::Sandbox::Data::Built) {}
    void SetUp() override {
        LayerStage::SetUp();
        CreateGameDataRegistry();
        ASSERT_TRUE(GraphicUtility::StartPackageLoader());
    }
    void TearDown() override {
        GraphicUtility::StopPackageLoader();
        gamedata::DestroyGameDataRegistry();
        LayerStage::TearDown();
    }
};

TEST_F(MyRoomNavigator, ACrewThatThePickerMadeOffTheScreenComesToTheRoomsPlace) {
    {
        CCardEntryWork work;
        // Daisy is drawn in 2D: one layer of 300 x 300, shown 1.8 times its size and centred on its place.
        work.ChangeCrew(2);
        const auto* crew = dynamic_cast<const CCrewComponent*>(work.crew.get());
        ASSERT_TRUE(crew && crew->GetLayer());
        // The crew starts hidden at x 2000, so the checks below can pass only if the update moves
        // and shows it.
        EXPECT_EQ(crew->GetLayer()->GetScreenPositionX(), 2000);
        EXPECT_FALSE(crew->GetLayer()->IsShown());

        for (const bool choosing : {true, false}) {
            scene::UpdateMyRoomNavigator(*work.crew, choosing);
            // The shown size is 300 x 1.8 = 540, so half is 270. Centred on (540, 1000), the top
            // left corner is (270, 730), whether or not the player is choosing.
            EXPECT_EQ(crew->GetLayer()->GetScreenPositionX(), 540 - 270);
            EXPECT_EQ(crew->GetLayer()->GetScreenPositionY(), 1000 - 270);
            EXPECT_TRUE(crew->GetLayer()->IsShown());
        }
        work.crew.reset();
    }
}

}  // namespace
