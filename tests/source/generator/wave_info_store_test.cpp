#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generator/waveinfo/wave_info_store.h"
#include "platform/worker_pool.h"
#include "tests/support/sandbox.h"

namespace ZudorizidiRuzurazo {
namespace {

constexpr std::uint32_t kVersion12 = 12;
constexpr std::uint32_t kVersion13 = 13;
constexpr std::uint32_t kVersion14 = 14;
constexpr std::uint32_t kVersion20 = 20;

/// A file of one music, which names a phrase set that the file has, or one that it lacks.
std::string OneMusic(int id, bool withPhrases = true) {
    const std::string music = "<music><name>song</name><meta><music_id>" + std::to_string(id) +
                              "</music_id><bpm>120</bpm><path>p</path></meta></music>";
    const std::string phrase =
        "<phrase><meta><name>a</name><wave>0</wave><start>1</start><length>1</length></meta>"
        "</phrase>";
    const std::string phrases = withPhrases ? "<song><notediff>1</notediff>" + phrase + "</song>" : "";
    return "<wave_info><mdb>" + music + "</mdb><phrases>" + phrases + "<dummy>" + phrase + "</dummy></phrases>" +
           "</wave_info>";
}

void PutVersion(const test::Sandbox& sandbox, std::uint32_t version, const std::string& xml) {
    sandbox.Put(GetWaveInfoPath(version), xml);
}

}  // namespace

// The files do not change while the game runs: a later request, or one after the read ahead, reads no file again.
TEST(WaveInfoStore, ParsesEachVersionOnceAlsoWhenReadAhead) {
    const test::Sandbox sandbox;
    PutVersion(sandbox, kVersion12, OneMusic(7));
    PutVersion(sandbox, kVersion20, OneMusic(8));
    WaveInfoStore store;
    const std::uint32_t ahead[] = {kVersion20};
    store.ReadAhead(ahead);
    GetBackgroundWorkerPool().WaitUntilIdle();
    const StoredWaveInfoTable& first = store.Get(kVersion12);
    PutVersion(sandbox, kVersion12, OneMusic(9));
    PutVersion(sandbox, kVersion20, OneMusic(9));

    const StoredWaveInfoTable& again = store.Get(kVersion12);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.read && again.complete);
    EXPECT_EQ(again.table.count(7), 1u);
    EXPECT_EQ(again.table.count(9), 0u);
    EXPECT_EQ(store.Get(kVersion20).table.count(8), 1u);
    EXPECT_EQ(store.Get(kVersion20).table.count(9), 0u);
    platform::ReleaseBackgroundWorkerPool();
}

// The generator takes version 12's table for a version whose file is missing or had to use the dummy phrase set;
// the availability of a version without a file has an empty table.
TEST(WaveInfoStore, FallsBackForAMissingOrIncompleteVersion) {
    const test::Sandbox sandbox;
    PutVersion(sandbox, kVersion12, OneMusic(7));
    PutVersion(sandbox, kVersion13, OneMusic(8, false));
    PutVersion(sandbox, kVersion20, OneMusic(9));
    WaveInfoStore store;

    const StoredWaveInfoTable& incomplete = store.Get(kVersion13);
    EXPECT_TRUE(incomplete.read);
    EXPECT_FALSE(incomplete.complete);
    EXPECT_EQ(incomplete.table.count(8), 1u);
    const StoredWaveInfoTable& missing = store.Get(kVersion14);
    EXPECT_FALSE(missing.read);
    EXPECT_TRUE(missing.table.empty());

    const WaveInfoTable& twelve = store.Get(kVersion12).table;
    EXPECT_EQ(&store.GetOrFallback(kVersion13, kVersion12), &twelve);
    EXPECT_EQ(&store.GetOrFallback(kVersion14, kVersion12), &twelve);
    EXPECT_EQ(store.GetOrFallback(kVersion20, kVersion12).count(9), 1u);
    EXPECT_EQ(&store.GetOrFallback(kVersion12, kVersion12), &twelve);
}

// A file larger than memory is not read, and falls back as a missing one does; the log gives its size.
TEST(WaveInfoStore, AFileLargerThanMemoryIsLoggedByItsSizeAndFallsBack) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    PutVersion(sandbox, kVersion12, OneMusic(7));
    PutVersion(sandbox, kVersion13, OneMusic(8));
    std::filesystem::resize_file(sandbox.HostPath(GetWaveInfoPath(kVersion13)), test::kLargerThanMemory);
    WaveInfoStore store;

    EXPECT_FALSE(store.Get(kVersion13).read);
    EXPECT_EQ(&store.GetOrFallback(kVersion13, kVersion12), &store.Get(kVersion12).table);
    EXPECT_EQ(log.Count(GetWaveInfoPath(kVersion13) +
                        " is 68719476736 bytes, more than the 67108864 that a document may have"),
              1);
}

}  // namespace ZudorizidiRuzurazo
