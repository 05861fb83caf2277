#include "generator/system/music_availability_cache.h"

#include <gtest/gtest.h>

#include "gamedata/service/extend_game_data.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;

class AllowedMusicIds : public test::GameDataTest {
protected:
    AllowedMusicIds() { Boot(); }

    void Allow(const std::string& first, const std::string& second) {
        const std::string info =
            Xml("info", {{"extend_id", 1}, {"extend_type", 17}, {"param_str_1", first}, {"param_str_2", second}});
        gamedata::GameData<CExtendGameData>().ReadExtend(Reply(Xml({{"extend", info}})));
    }
};

TEST_F(AllowedMusicIds, AreTheNumbersOfBothTextsInOrder) {
    Allow("202,101", "202,x,-7");
    EXPECT_EQ(ZudorizidiRuzurazo::ReadAllowedMusicIds(), (std::vector<std::int32_t>{-7, 0, 101, 202, 202}));
}

// A number beyond 32 bits must not come round to the id of a music that the service did not allow.
TEST_F(AllowedMusicIds, ANumberOutOfRangeStopsAtTheEndOfTheRange) {
    Allow("4294967397,2147483648", "-4294967196,-2147483649");
    EXPECT_EQ(ZudorizidiRuzurazo::ReadAllowedMusicIds(),
              (std::vector<std::int32_t>{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
}

}  // namespace
