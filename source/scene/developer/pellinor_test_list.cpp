/*
 * Supplies the constant table of data pages, whose order is the order of the rows in a runner's
 * list; the table lives as long as the program, so the span to it stays valid.
 */
#include "scene/developer/adventure/mission_target_count_test.h"
#include "scene/developer/adventure/paw_adv_bonus_test.h"
#include "scene/developer/adventure/paw_adv_user_data_test.h"
#include "scene/developer/charts/unshi_estimator_test.h"
#include "scene/developer/data/music_search_test.h"
#include "scene/developer/test_page.h"

namespace PellinorTest {

namespace {

// Only the first entry names work to do ahead; the others leave it null.
constexpr TestEntry kTestList[] = {
    {MakePage<MusicSearchTest>, "Music Search Test", MusicSearchTest::PrepareTexture},
    {MakePage<PawAdvUserDataTest>, "Pawlet Adventure User Data Test"},
    {MakePage<PawAdvBonusTest>, "Pawlet Adventure Bonus Test"},
    {MakePage<MissionTargetCountTest>, "Pawlet Mission Target Count Test"},
    {MakePage<UnshiEstimatorTest>, "Unshi Estimator Test"},
};

}  // namespace

std::span<const TestEntry> TestList() {
    return kTestList;
}

}  // namespace PellinorTest
