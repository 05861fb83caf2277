#include <gtest/gtest.h>

#include <string>

#include "generator/waveinfo/wave_info_store.h"
#include "scene/developer/generator/taisen_ruzurazo_test.h"
#include "tests/support/sandbox.h"

namespace {

using DustmereTest::TaisenRuzurazoTest;

constexpr std::uint32_t kBattleVersion = 20;

std::string MusicsFile(const std::string& ids) {
    std::string musics;
    for (const char id : ids)
        musics += std::string("<music><name>song</name><meta><music_id>") + id +
                  "</music_id><bpm>120</bpm><path>p</path></meta></music>";
    const std::string phrase =
        "<phrase><meta><name>a</name><wave>0</wave><start>1</start><length>1</length></meta></phrase>";
    return "<wave_info><mdb>" + musics + "</mdb><phrases><dummy>" + phrase + "</dummy></phrases></wave_info>";
}

// The page's musics come from the table that the boot read ahead and the conductor's context reads too: a file that
// changed after it was parsed is not parsed again in the frame that opens the page.
TEST(TaisenRuzurazoTest, TakesItsMusicsFromTheSharedWaveInfoTable) {
    const test::Sandbox sandbox;
    sandbox.Put(ZudorizidiRuzurazo::GetWaveInfoPath(kBattleVersion), MusicsFile("37"));
    ASSERT_EQ(ZudorizidiRuzurazo::GetWaveInfoStore().Get(kBattleVersion).table.size(), 2u);
    sandbox.Put(ZudorizidiRuzurazo::GetWaveInfoPath(kBattleVersion), MusicsFile("5"));

    const GenerateParam param = TaisenRuzurazoTest::BuildGenerateParam();
    ASSERT_EQ(param.musics.size(), 2u);
    for (const GenerateParam::Music& music : param.musics) {
        EXPECT_TRUE(music.musicId == 3 || music.musicId == 7) << music.musicId;
        EXPECT_EQ(music.grade, 2);
    }
    EXPECT_EQ(param.dbVer, kBattleVersion);
}

}  // namespace
