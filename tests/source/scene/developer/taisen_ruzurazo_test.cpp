#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "generator/waveinfo/wave_info_store.h"
#include "scene/developer/generator/taisen_ruzurazo_test.h"
#include "tests/support/sandbox.h"

namespace {

using DustmereTest::TaisenRuzurazoTest;

constexpr std::uint32_t kBattleVersion = 20;

std::string MusicsFile(const std::vector<int>& ids) {
    std::string musics;
    for (const int id : ids)
        musics += "<music><name>song</name><meta><music_id>" + std::to_string(id) +
                  "</music_id><bpm>120</bpm><path>p</path></meta></music>";
    const std::string phrase =
        "<phrase><meta><name>a</name><wave>0</wave><start>1</start><length>1</length></meta></phrase>";
    return "<wave_info><mdb>" + musics + "</mdb><phrases><dummy>" + phrase + "</dummy></phrases></wave_info>";
}

// The page's musics come from the table that the boot read ahead and the conductor's context reads too: a file that
// changed after it was parsed is not parsed again in the frame that opens the page. The table is the process's own and
// kept for good, so an earlier page of this run may have parsed the game's file already: the page takes whichever it
// holds.
TEST(TaisenRuzurazoTest, TakesItsMusicsFromTheSharedWaveInfoTable) {
    const test::Sandbox sandbox;
    sandbox.Put(ZudorizidiRuzurazo::GetWaveInfoPath(kBattleVersion), MusicsFile({3, 7}));
    const ZudorizidiRuzurazo::WaveInfoTable& shared = ZudorizidiRuzurazo::GetWaveInfoStore().Get(kBattleVersion).table;
    ASSERT_GE(shared.size(), 2u);
    sandbox.Put(ZudorizidiRuzurazo::GetWaveInfoPath(kBattleVersion), MusicsFile({5}));

    const GenerateParam param = TaisenRuzurazoTest::BuildGenerateParam();
    EXPECT_EQ(param.musics.size(), TaisenRuzurazoTest::BuildGenerateParam(shared).musics.size());
    ASSERT_GE(param.musics.size(), 2u);
    for (const GenerateParam::Music& music : param.musics) {
        EXPECT_TRUE(shared.contains(music.musicId)) << music.musicId;
        EXPECT_EQ(music.grade, 2);
    }
    EXPECT_EQ(param.dbVer, kBattleVersion);
}

// Of the musics below 90000, sixteen at most, each once; the battle-only ones from 90000 up never.
TEST(TaisenRuzurazoTest, TakesAtMostSixteenMusicsBelowTheBattleOnes) {
    const struct {
        std::vector<int> ids;
        std::size_t taken;
    } cases[] = {{{89999, 90000, 90001, 4}, 2},
                 {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 90000}, 16}};
    for (const auto& c : cases) {
        ZudorizidiRuzurazo::WaveInfoTable table;
        for (const int id : c.ids)
            table[id] = {};
        const GenerateParam param = TaisenRuzurazoTest::BuildGenerateParam(table);
        EXPECT_EQ(param.musics.size(), c.taken);
        std::set<std::int32_t> taken;
        for (const GenerateParam::Music& music : param.musics) {
            EXPECT_LT(music.musicId, 90000);
            taken.insert(music.musicId);
        }
        EXPECT_EQ(taken.size(), param.musics.size());
    }
}

}  // namespace
