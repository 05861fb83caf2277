#include <gtest/gtest.h>

#include <string>

#include "generator/waveinfo/wave_info.h"
#include "tests/support/sandbox.h"

namespace ZudorizidiRuzurazo {
namespace {

std::string Phrase(const std::string& name, float start, float length, const std::string& extra = "") {
    return "<phrase><meta><name>" + name + "</name><wave>0</wave><start>" + std::to_string(start) + "</start><length>" +
           std::to_string(length) + "</length></meta>" + extra + "</phrase>";
}

std::string Music(int id, const std::string& name, const std::string& path, const std::string& limited = "",
                  const std::string& bpm = "120") {
    return "<music><name>" + name + "</name><meta><music_id>" + std::to_string(id) + "</music_id><bpm>" + bpm +
           "</bpm><path>" + path + "</path>" + limited + "</meta></music>";
}

std::string Tempo(float measure, float bpm, int num, int den) {
    return "<tempo><measure_timing>" + std::to_string(measure) + "</measure_timing><bpm>" + std::to_string(bpm) +
           "</bpm><num>" + std::to_string(num) + "</num><denominator>" + std::to_string(den) + "</denominator></tempo>";
}

WaveInfoTable Load(const std::string& body, bool* complete = nullptr) {
    WaveInfoTable table;
    const bool result = LoadWaveInfoTableFromText(table, "<wave_info>" + body + "</wave_info>");
    if (complete)
        *complete = result;
    return table;
}

TEST(WaveInfo, ReadsPhrasesInBeatsWithChords) {
    const WaveInfoTable table =
        Load("<mdb>" + Music(7, "songa", "stema") + "</mdb><phrases><songa><notediff>1</notediff>" +
             Phrase("verse", 5.0f, 2.0f, "<chord><bass>1 4</bass></chord><link><next>-</next></link>") +
             "</songa></phrases>");
    const WaveInfo info = FindWaveInfo(table, 7);
    ASSERT_EQ(info.sources.count(0), 1u);
    const auto& music = info.sources.at(0);
    EXPECT_EQ(music.name, "songa");
    EXPECT_FLOAT_EQ(music.bpm, 120.0f);
    const AutoDj::PhraseRecord& verse = music.phrases.at("verse");
    EXPECT_FLOAT_EQ(verse.start, 16.0f);
    EXPECT_FLOAT_EQ(verse.length, 8.0f);
    ASSERT_EQ(verse.beatChords.size(), 8u);
    EXPECT_EQ(verse.beatChords[4].bassDegree, 4);
    EXPECT_EQ(verse.beatChords[4].overlayDegree, 4);  // A missing overlay takes the bass.
    EXPECT_TRUE(verse.linkNext.empty());
    EXPECT_EQ(verse.partType, "-");
    // A phrase that names no use and no transposition has none.
    EXPECT_EQ(verse.attributes, 0u);
    EXPECT_EQ(verse.attributes2, 0u);
    EXPECT_EQ(verse.transpose, 0);
}

TEST(WaveInfo, MapsTheAvailabilityClass) {
    const struct {
        const char* limited;
        std::int32_t expected;
    } cases[] = {{"", 1},
                 {"<limited>0</limited>", 1},
                 {"<limited>1</limited>", 0},
                 {"<limited>2</limited>", 1},
                 {"<limited>3</limited>", 3},
                 {"<limited>4</limited>", 2},
                 {"<limited>5</limited>", 0},
                 {"<limited>7</limited>", 0},
                 {"<limited>-1</limited>", 0}};
    for (const auto& c : cases) {
        const WaveInfoTable table = Load("<mdb>" + Music(1, "s", "p", c.limited) + "</mdb>");
        EXPECT_EQ(FindWaveInfo(table, 1).limited, c.expected) << c.limited;
    }
}

TEST(WaveInfo, FallsBackToTheDummySet) {
    bool complete = true;
    const WaveInfoTable table = Load("<mdb>" + Music(1, "missing", "p") + Music(2, "songb", "q") +
                                         "</mdb><tempos/><phrases><songb><notediff>32</notediff>" + Phrase("x", 1, 1) +
                                         "</songb><dummy>" + Phrase("d", 1, 1) + "</dummy></phrases>",
                                     &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(FindWaveInfo(table, 1).sources.at(0).name, "dummy");
    EXPECT_EQ(FindWaveInfo(table, 2).sources.at(0).name, "dummy");

    const WaveInfo unknown = FindWaveInfo(table, 99);
    EXPECT_EQ(unknown.musicId, -1);
    EXPECT_FLOAT_EQ(unknown.bpm, 120.0f);
    EXPECT_TRUE(unknown.sources.empty());
}

TEST(WaveInfo, ServesEachDifficultyWithItsTempo) {
    const std::string tempos =
        "<tempos><original_stema><notediff>2</notediff>" + Tempo(1, 150, 3, 4) + "</original_stema></tempos>";
    const WaveInfoTable table =
        Load("<mdb>" + Music(1, "songa", "stema") + "</mdb>" + tempos + "<phrases><songa><notediff>31</notediff>" +
             Phrase("p", 3, 1) + "</songa></phrases>");
    const WaveInfo info = FindWaveInfo(table, 1);
    ASSERT_EQ(info.sources.size(), 5u);
    for (const auto& [difficulty, music] : info.sources) {
        ASSERT_EQ(music.tempos.size(), 1u) << difficulty;
        EXPECT_FLOAT_EQ(music.tempos[0].bpm, 150.0f);
        EXPECT_FLOAT_EQ(music.phrases.at("p").start, 6.0f);  // Two measures of 3/4.
    }
}

// A missing "notediff" reads as 0: a tempo list without one serves difficulty 0, and a phrase set without one serves
// none, so that the music falls back to the dummy set.
TEST(WaveInfo, AMissingDifficultyReadsAsNone) {
    const std::string tempos = "<tempos><original_stema>" + Tempo(1, 150, 3, 4) +
                               "</original_stema><original_stema><notediff>1</notediff>" + Tempo(1, 100, 4, 4) +
                               "</original_stema></tempos>";
    bool complete = true;
    const WaveInfoTable table =
        Load("<mdb>" + Music(1, "songa", "stema") + Music(2, "songb", "stemb") + "</mdb>" + tempos +
                 "<phrases><songa><notediff>3</notediff>" + Phrase("p", 1, 1) + "</songa><songb>" + Phrase("q", 1, 1) +
                 "</songb><dummy>" + Phrase("d", 1, 1) + "</dummy></phrases>",
             &complete);
    const WaveInfo& served = FindWaveInfo(table, 1);
    ASSERT_EQ(served.sources.size(), 2u);
    EXPECT_FLOAT_EQ(served.sources.at(0).tempos.at(0).bpm, 150.0f);
    EXPECT_FLOAT_EQ(served.sources.at(1).tempos.at(0).bpm, 100.0f);
    EXPECT_FALSE(complete);
    EXPECT_EQ(FindWaveInfo(table, 2).sources.at(0).name, "dummy");
}

TEST(WaveInfo, LeavesOutRecordsThatWouldBeDividedBy) {
    // A bar of one whole beat is music; a beat of no length is not.
    const std::string tempos =
        "<tempos><original_stema>" + Tempo(1, 120, 4, 4) + Tempo(2, 0, 4, 4) + Tempo(3, 120, 0, 4) +
        "<tempo><measure_timing>4</measure_timing></tempo>" +
        "<tempo><measure_timing>4</measure_timing><bpm>120</bpm><denominator>4</denominator></tempo>" +
        "<tempo><measure_timing>4</measure_timing><bpm>120</bpm><num>4</num></tempo>" + Tempo(5, 90, 1, 1) +
        Tempo(6, 120, 4, 0) + "</original_stema></tempos>";
    const WaveInfoTable table =
        Load("<mdb>" + Music(1, "songa", "stema") + "</mdb>" + tempos + "<phrases><songa><notediff>1</notediff>" +
             Phrase("ok", 1, 1) + Phrase("huge", 1, 1.0e9f) + Phrase("nan", 1, std::nanf("")) + "</songa></phrases>");
    const WaveInfo info = FindWaveInfo(table, 1);
    const auto& music = info.sources.at(0);
    ASSERT_EQ(music.tempos.size(), 2u);
    EXPECT_EQ(music.tempos[1].numerator, 1);
    EXPECT_EQ(music.phrases.size(), 1u);
    EXPECT_EQ(music.phrases.count("ok"), 1u);

    // A music's own tempo is divided by wherever its beats are placed in time: one that is not a positive number
    // leaves the music out, with a warning that names it.
    int id = 10;
    for (const char* bpm : {"0", "-1", "nan", "inf", "fast", ""}) {
        const test::LogCapture log;
        const WaveInfoTable broken = Load("<mdb>" + Music(id, "songa", "stema", "", bpm) + Music(2, "songb", "stemb") +
                                          "</mdb><phrases><songa>" + Phrase("ok", 1, 1) + "</songa><songb>" +
                                          Phrase("ok", 1, 1) + "</songb></phrases>");
        EXPECT_EQ(broken.count(id), 0u) << bpm;
        EXPECT_EQ(broken.count(2), 1u) << bpm;
        EXPECT_TRUE(log.Contains("music " + std::to_string(id) + " has no usable tempo")) << bpm;
        ++id;
    }
    // So does a number that is none, below 1 or too large.
    for (const char* number : {"0", "-5", "seven", "7x", "99999999999", ""}) {
        const test::LogCapture log;
        const std::string music = std::string("<music><name>songa</name><meta><music_id>") + number +
                                  "</music_id><bpm>120</bpm><path>p</path></meta></music>";
        const WaveInfoTable broken =
            Load("<mdb>" + music + Music(2, "songb", "stemb") + "</mdb><phrases><songa>" + Phrase("ok", 1, 1) +
                 "</songa><songb>" + Phrase("ok", 1, 1) + "</songb></phrases>");
        EXPECT_EQ(broken.size(), 1u) << number;
        EXPECT_EQ(broken.count(2), 1u) << number;
        EXPECT_TRUE(log.Contains("music \"songa\" has no usable number")) << number;
    }
}

TEST(WaveInfo, ALaterRecordOfTheSameIdReplacesTheEarlier) {
    const WaveInfoTable table = Load("<mdb>" + Music(3, "first", "a") + Music(3, "second", "b") + "</mdb>");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(3).name, "second");
    EXPECT_EQ(GetWaveInfoPath(20), "/data/sound/automa/waves/wave_info_megamix_20241022.xml");
    EXPECT_EQ(GetWaveInfoPath(21), "/data/sound/automa/waves/wave_info_none.xml");
}

// A file cut short or that is no wave info at all gives no music and is not whole, so that its version falls back.
TEST(WaveInfo, AShortFileThatAsksForGigabytesOfChordsIsCutAndNotWhole) {
    // Some 3 KiB for 3.2 million beats: every music reads the one set, and each phrase is 16,000 beats long. A few
    // thousand musics and phrases more would ask for gigabytes.
    std::string musics, phrases;
    for (int id = 1; id <= 10; ++id)
        musics += Music(id, "shared", "stem");
    for (int phrase = 0; phrase < 20; ++phrase)
        phrases += Phrase("p" + std::to_string(phrase), 1.0f, 4000.0f);
    const test::LogCapture log;
    bool complete = true;
    const WaveInfoTable table =
        Load("<mdb>" + musics + "</mdb><phrases><shared><notediff>31</notediff>" + phrases + "</shared></phrases>",
             &complete);

    EXPECT_FALSE(complete);
    EXPECT_EQ(log.Count("The wave info asks for more than 1048576 phrases and beats of chords; the phrases and musics "
                        "past them are left out."),
              1);
    std::size_t beats = 0;
    for (const auto& [id, info] : table)
        for (const auto& [difficulty, source] : info.sources)
            for (const auto& [name, phrase] : source.phrases)
                beats += phrase.beatChords.size();
    EXPECT_LE(beats, std::size_t{1} << 20);
    // What was read before the limit is kept whole.
    const WaveInfo first = FindWaveInfo(table, 1);
    ASSERT_EQ(first.sources.count(0), 1u);
    ASSERT_EQ(first.sources.at(0).phrases.count("p0"), 1u);
    EXPECT_EQ(first.sources.at(0).phrases.at("p0").beatChords.size(), 16000u);
}

// Every music looks through the tempo list that it names, so that musics sharing one of many children would make a
// file of some megabytes take hours; past the limit the file is cut and not whole.
TEST(WaveInfo, MusicsThatLookThroughOneLongTempoListAreCutAndNotWhole) {
    // Each music looks through the tempo list, its two children and these, and the phrase set and its two children:
    // two musics use up the limit exactly, and the third goes past it.
    constexpr int kChildren = (1 << 19) - 6;
    const std::string tempos = "<original_stem><notediff>0</notediff>" + Tempo(1, 150, 4, 4) + [] {
        std::string children;
        for (int child = 0; child < kChildren; ++child)
            children += "<x/>";
        return children;
    }() + "</original_stem>";
    std::string musics;
    for (int id = 1; id <= 4; ++id)
        musics += Music(id, "shared", "stem");
    const test::LogCapture log;
    bool complete = true;
    const WaveInfoTable table =
        Load("<mdb>" + musics + "</mdb><tempos>" + tempos + "</tempos><phrases><shared><notediff>1</notediff>" +
                 Phrase("p", 1, 1) + "</shared></phrases>",
             &complete);

    EXPECT_FALSE(complete);
    EXPECT_EQ(log.Count("The wave info asks to look through more than 1048576 tempo lists, phrase sets and their "
                        "children; the musics past them are left out."),
              1);
    EXPECT_EQ(table.count(4), 0u);
    // What was read up to the limit is kept whole.
    for (const int id : {1, 2}) {
        const WaveInfo read = FindWaveInfo(table, id);
        ASSERT_EQ(read.sources.count(0), 1u) << id;
        ASSERT_EQ(read.sources.at(0).tempos.size(), 1u) << id;
        EXPECT_EQ(read.sources.at(0).tempos[0].bpm, 150.0f) << id;
        EXPECT_EQ(read.sources.at(0).phrases.count("p"), 1u) << id;
    }
}

TEST(WaveInfo, AFileCutShortOrOfAnotherKindIsEmptyAndNotWhole) {
    const std::string whole = "<wave_info><mdb>" + Music(7, "songa", "stema") + "</mdb><phrases><songa>" +
                              Phrase("verse", 5.0f, 2.0f) + "</songa></phrases></wave_info>";
    for (const std::string& text :
         {std::string(), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
          std::string("<other>") + Music(7, "songa", "stema") + "</other>", std::string("\x89PNG\r\n")}) {
        WaveInfoTable table;
        EXPECT_FALSE(LoadWaveInfoTableFromText(table, text)) << text;
        EXPECT_TRUE(table.empty()) << text;
    }
}

}  // namespace
}  // namespace ZudorizidiRuzurazo
