/*
 * Counts, for each chart the player has available, how many of the enabled mission conditions it
 * meets, and lists the best matches. Update takes the input and a finished console word; a
 * switched item, a stepped value or a new text leads to Recount, which rebuilds m_matches from
 * nothing, sorts it and sets m_hitCount. Draw only reads that state, so whoever changes the items
 * through Items() has to call Recount before the list follows.
 */
#include "scene/developer/adventure/mission_target_count_test.h"

#include <algorithm>

#include "gamedata/adventure/mission.h"
#include "gamedata/adventure/mission_charts.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "scene/developer/page_controls.h"

namespace PellinorTest {

namespace {

using PawletAdventure::MissionKind;

constexpr int kGenreCount = 8;
constexpr int kRadarAxisCount = 6;
constexpr int kCategoryCount = 42;
constexpr int kEditionCount = 6;
constexpr int kBpmCount = 1080;
constexpr int kStartBpm = 100;
constexpr int kTopLevel = 19;
/// The page's own face, in which each row begins: a Korean mission text leaves the Korean face on after it.
constexpr const char* kRowFace = "[f:0]";
constexpr int kItemsX = 30;
constexpr int kItemsY = 90;
constexpr int kMatchesX = 30;
constexpr int kMatchesY = 500;

// The second argument is the number of values, which run from 0 to one less: Genre with 8 takes 0
// to 7. A count of 0 leaves the value fixed at 0, as for the text conditions and the plain
// yes-or-no ones.
std::vector<MissionTargetCountTest::ConditionItem> MakeItems() {
    const auto item = [](MissionKind kind, int count, int value = 0, std::string text = {}) {
        return MissionTargetCountTest::ConditionItem{static_cast<std::int32_t>(kind), count, value, std::move(text)};
    };
    return {
        item(MissionKind::Genre, kGenreCount),
        item(MissionKind::StrongestRadarAxis, kRadarAxisCount),
        item(MissionKind::Contest, kCategoryCount),
        item(MissionKind::Edition, kEditionCount),
        item(MissionKind::SkillAnalyzerMusic, 0),
        item(MissionKind::TitleContains, 0, 0, "超"_sjis),
        item(MissionKind::ArtistContains, 0, 0, "ミルモア"_sjis),
        item(MissionKind::MaxBpmAtLeast, kBpmCount, kStartBpm),
        item(MissionKind::MinBpmAtMost, kBpmCount, kStartBpm),
        item(MissionKind::BpmChanges, 0),
        item(MissionKind::BeginnerFolder, 0),
    };
}

/// The level as the list shows it: one more than the stored one, 0 for none.
int ShownLevel(const MusicInfoEntry& music, int chart) {
    // The chart is checked before the level is looked up. A stored 0 shows as 1 and a stored 19 as
    // 20; a level outside 0 to 19 shows as 0.
    const int level = chart < gamedata::kChartCount ? gamedata::GetChartLevel(music, chart) : gamedata::kNoLevel;
    return level >= 0 && level <= kTopLevel ? level + 1 : 0;
}

std::string FormatTypes(const std::vector<std::int32_t>& types) {
    std::string text = "{";
    for (const std::int32_t type : types)
        text += FormatString("%d ", type);
    return text + "}";
}

}  // namespace

MissionTargetCountTest::MissionTargetCountTest() : MissionTargetCountTest(developer::CConsoleWord()) {}

MissionTargetCountTest::MissionTargetCountTest(developer::CConsoleWord console)
    : m_items(MakeItems()), m_console(std::move(console)) {}

void MissionTargetCountTest::Init() {
    Recount();
}

bool MissionTargetCountTest::IsTextItem() const {
    const auto kind = static_cast<MissionKind>(m_items[m_cursor].type);
    return kind == MissionKind::TitleContains || kind == MissionKind::ArtistContains;
}

// For a text item either arrow direction asks for a new word, and its count of 0 keeps both
// branches below from moving the value. Other values stop at their ends and do not wrap: with a
// count of 8, a step up from 7 stays at 7.
void MissionTargetCountTest::StepValue(int step) {
    ConditionItem& item = m_items[m_cursor];
    if (IsTextItem()) {
        m_console.Ask();
        // The cursor can move on while the word is being typed, so the item that asked is
        // remembered here.
        m_askedItem = m_cursor;
    }
    if (step > 0 && item.value < item.count - 1)
        ++item.value;
    else if (step < 0 && item.value > 0)
        --item.value;
    Recount();
}

bool MissionTargetCountTest::Update() {
    const int itemCount = static_cast<int>(m_items.size());
    // The word may come many frames after the request, and goes to the item that asked, wherever
    // the cursor is now.
    if (const auto word = m_console.Poll()) {
        m_items[m_askedItem].text = *word;
        Recount();
    }
    // START acts on the row that was current when the frame began, as the cursor moves only
    // afterwards.
    if (developer::IsStartTriggered()) {
        m_items[m_cursor].enabled = !m_items[m_cursor].enabled;
        Recount();
    }
    if (const int step = developer::CursorStep())
        m_cursor = developer::WrapIndex(m_cursor + step, itemCount);
    // The arrows rest while a word is awaited; otherwise a step on another text item would change
    // m_askedItem and the word would land there.
    if (!m_console.IsAsking()) {
        if (const int step = developer::ArrowStep())
            StepValue(step);
    }
    return developer::IsBackCombination();
}

// A strict order, as the sort needs: two equal entries give false both ways. A chart with 2
// matches on difficulty 3 precedes one with 2 matches on difficulty 1, and both precede any chart
// with 1 match.
bool MissionTargetCountTest::MatchOrder(const ChartMatch& a, const ChartMatch& b) {
    if (a.matched != b.matched)
        return a.matched > b.matched;
    if (a.difficulty != b.difficulty)
        return a.difficulty > b.difficulty;
    return a.music < b.music;
}

void MissionTargetCountTest::Recount() {
    m_matches.clear();
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            if (!IsChartAvailable(music->id, chart))
                continue;
            // A chart that meets nothing is entered too, with matched 0. The reference holds only
            // until the next emplace_back, so it must not be kept beyond this turn of the loop.
            ChartMatch& match = m_matches.emplace_back(ChartMatch{music->id, chart});
            for (const ConditionItem& item : m_items) {
                if (item.enabled && PawletAdventure::IsChartOfMission(static_cast<MissionKind>(item.type), item.value,
                                                                      item.text, *music, chart))
                    match.types.push_back(item.type);
            }
            match.matched = static_cast<std::int32_t>(match.types.size());
        }
    }
    std::ranges::stable_sort(m_matches, MatchOrder);
    // The misses are at the end after the sort, so the position of the first one is the number of
    // hits: matched values 3, 1, 1, 0, 0 give 3. With no miss, find returns the end and every
    // entry counts.
    const auto firstMiss = std::ranges::find(m_matches, 0, &ChartMatch::matched);
    m_hitCount = static_cast<int>(firstMiss - m_matches.begin());
}

void MissionTargetCountTest::Draw() {
    developer::DrawBackHelp();
    std::string items;
    for (int index = 0; index < static_cast<int>(m_items.size()); ++index) {
        const ConditionItem& item = m_items[index];
        items += kRowFace;
        items += developer::RowMark(index == m_cursor);
        items += item.enabled ? "/ " : "X ";
        items += PawletAdventure::MakeMissionText(static_cast<MissionKind>(item.type), item.value, item.text);
        items += "[br:10]";
    }
    developer::DrawPageText(kItemsX, kItemsY, items.c_str());

    std::string list = FormatString("HIT数 : %d[br:10]"_sjis, m_hitCount);
    // The heading gives the full hit count, while the list stops at kShownMatches: 75 hits print
    // 60 lines at most.
    const int shown = std::min(m_hitCount, kShownMatches);
    for (int index = 0; index < shown; ++index) {
        const ChartMatch& match = m_matches[index];
        const MusicInfoEntry* music = FindMusic(match.music);
        if (!music)
            continue;
        list += FormatString("Lv.%d %s : %d件 %s [br:10]"_sjis, ShownLevel(*music, match.difficulty),
                             GetChartTitle(*music, match.difficulty, true).c_str(), match.matched,
                             FormatTypes(match.types).c_str());
    }
    developer::DrawPageText(kMatchesX, kMatchesY, list.c_str());
}

}  // namespace PellinorTest
