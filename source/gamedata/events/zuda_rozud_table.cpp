/*
 * Loads the courses and entries of the Zuda Rozud into fixed tables, and answers from them and
 * from the player's chart records what is open, complete or due. An entry is done when its music's
 * chart is unlocked at the asked difficulty. Entries open through the done entries before them, a
 * course is complete when all its entries are done, and it opens through complete courses. Numbers
 * index the tables directly, so they are range-checked before use; rows that the data leaves out
 * have music 0.
 */
#include "gamedata/events/zuda_rozud_table.h"

#include <algorithm>
#include <array>

#include "gamedata/data_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/node_reader.h"
#include "gamedata/player/player_params.h"
#include "gamedata/text/translations.h"
#include "platform/region.h"
#include "platform/text/format.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/zuda_rozud.xml";
/// The page of both the MAXIMUM and the fourth-tier chart.
constexpr int kLastDialoguePage = 3;

struct Tables {
    std::array<ZudaRozudCourse, gamedata::kZudaRozudCourseCount> courses;
    std::array<ZudaRozudEntry, gamedata::kZudaRozudEntryCount> entries;
};

/// A text in the region's language. Korea reads the translations table's Korean of its Japanese, where that has one.
std::string ReadShownText(platform::PropertyNode node, std::string_view path) {
    if (GetRegionCode() == platform::RegionCode::K) {
        const std::string japanese = gamedata::ReadStoredText(node, "ja@");
        // The translation is used only if the Japanese is not empty and the result differs from
        // it; otherwise the region's own text is read below.
        if (const std::string_view korean = gamedata::TranslateText(japanese); !japanese.empty() && korean != japanese)
            return std::string(korean);
    }
    return gamedata::ReadRegionText(node, path);
}

constexpr bool IsCourseNumber(int course) {
    return course >= 0 && course < gamedata::kZudaRozudCourseCount;
}

constexpr bool IsEntryNumber(int entry) {
    return entry >= 0 && entry < gamedata::kZudaRozudEntryCount;
}

std::vector<ZudaRozudDialogueLine> ReadPage(platform::PropertyNode page, const std::string& character) {
    std::vector<ZudaRozudDialogueLine> lines;
    for (platform::PropertyNode line : page.All("line")) {
        // A line without attributes gets the layer fukidashi_1_usr and the entry's own character
        // as speaker.
        lines.push_back({FormatString("fukidashi_%d_usr", line.Get("bubble@", 1)), line.GetText("speaker@", character),
                         ReadShownText(line, "")});
    }
    return lines;
}

ZudaRozudEntry ReadEntry(platform::PropertyNode node, platform::PropertyNode course) {
    ZudaRozudEntry entry;
    entry.course = course.Get("number@");
    entry.musicId = node.Get("music@");
    entry.prerequisites = node.GetArray("after@");
    // Music 12 with picture abc gives the stem 0012_abc, and so the icon 0012_abc_icon.
    const std::string stem = FormatString("%04d_%s", entry.musicId, node.GetText("picture@").c_str());
    entry.iconImage = stem + "_icon";
    entry.charaImage = stem + "_chara_normal";
    if (node.Get("shadow@", true))
        entry.shadowImage = stem + "_chara_shadow";
    for (platform::PropertyNode page : node.All("page"))
        entry.dialoguePages.push_back(ReadPage(page, node.GetText("character@")));
    // The guide and the locked text belong to the course, so its entries share them; the open text
    // is the entry's own.
    entry.guideIcon = "chara_icon_" + course.GetText("guide/icon@");
    entry.guideName = gamedata::ReadStoredText(course, "guide/name@");
    entry.lockedText = ReadShownText(course.Find("guide"), "");
    entry.openText = ReadShownText(node.Find("open"), "");
    if (const platform::PropertyNode effect = node.Find("effect")) {
        entry.matchingEffect = {effect.Get("package@"), effect.GetText("movie@"), effect.GetText("sound@"),
                                effect.Get("priority@")};
    }
    return entry;
}

Tables LoadTables() {
    Tables tables;
    const auto tree = CZelProperty::Load(kTablePath);
    for (platform::PropertyNode course : tree.All("zuda_rozud/course")) {
        const int courseNumber = course.Get("number@");
        // A course number out of range also drops the entries inside that course.
        if (!IsCourseNumber(courseNumber))
            continue;
        tables.courses[courseNumber] = {ReadShownText(course, "title@"), course.GetArray("after@")};
        for (platform::PropertyNode entry : course.All("entry")) {
            // Entry 0 must stay empty, as it stands for no entry. If a number comes twice, the
            // later entry replaces the earlier one.
            if (const int number = entry.Get("number@"); number != 0 && IsEntryNumber(number))
                tables.entries[number] = ReadEntry(entry, course);
        }
    }
    return tables;
}

const Tables& GetTables() {
    static gamedata::DataTable<Tables> tables(LoadTables);
    return *tables;
}

// Entry 0 and numbers out of range are never done, so a prerequisite naming one keeps its entry
// closed.
bool IsEntryDone(int entry, int difficulty) {
    return entry != 0 && IsEntryNumber(entry) &&
           GetChartUnlockState(GetTables().entries[entry].musicId, difficulty) == gamedata::UnlockState::Unlocked;
}

}  // namespace

// The fourth tier has no key here, which is how GetHitPoints comes to give none for it. Loading
// leaves each entry's hit points at this default.
const std::map<int, int>& DefaultZudaRozudHitPoints() {
    static const std::map<int, int> hitPoints = {{gamedata::kChartNovice, 1000},
                                                 {gamedata::kChartAdvanced, 2500},
                                                 {gamedata::kChartExhaust, 5000},
                                                 {gamedata::kChartMaximum, 10000}};
    return hitPoints;
}

std::optional<int> ZudaRozudEntry::GetHitPoints(int difficulty) const {
    const auto found = hitPoints.find(difficulty);
    return found != hitPoints.end() ? std::optional(found->second) : std::nullopt;
}

std::span<const ZudaRozudDialogueLine> ZudaRozudEntry::GetDialogue(int difficulty) const {
    // Slots from 3 up share page 3. The size is signed, so a negative page would pass the size
    // test; the slot test is what must stop it.
    const int page = std::min(difficulty, kLastDialoguePage);
    if (!gamedata::IsChartSlot(difficulty) || page >= std::ssize(dialoguePages))
        return {};
    return dialoguePages[page];
}

const ZudaRozudEntry* GetZudaRozudEntry(int entry) {
    if (!IsEntryNumber(entry))
        return nullptr;
    const ZudaRozudEntry& row = GetTables().entries[entry];
    return IsMusicAvailable(FindMusic(row.musicId)) ? &row : nullptr;
}

const ZudaRozudCourse* GetZudaRozudCourse(int course) {
    return IsCourseNumber(course) ? &GetTables().courses[course] : nullptr;
}

namespace gamedata {

std::vector<int> GetZudaRozudCourseEntries(int course) {
    std::vector<int> numbers;
    for (int number = 1; number < kZudaRozudEntryCount; ++number) {
        // An empty row has course 0 by default, so without the music test course 0 would list the
        // empty rows too.
        if (const ZudaRozudEntry& entry = GetTables().entries[number]; entry.musicId != 0 && entry.course == course)
            numbers.push_back(number);
    }
    return numbers;
}

}  // namespace gamedata

int FindZudaRozudEntryByMusic(int musicId) {
    const auto& entries = GetTables().entries;
    // The lowest number wins if entries share a music. Music 0 matches the empty entry 0 and gives
    // 0 as well.
    const auto found = std::ranges::find(entries, musicId, &ZudaRozudEntry::musicId);
    return found != entries.end() ? static_cast<int>(found - entries.begin()) : 0;
}

bool IsZudaRozudEntryOpen(int entry, int difficulty) {
    if (!IsEntryNumber(entry))
        return false;
    const ZudaRozudEntry& row = GetTables().entries[entry];
    // An entry without prerequisites needs only its chart to be available. Prerequisites count at
    // the same difficulty: an entry asked for at MAXIMUM needs those before it done at MAXIMUM.
    return IsChartAvailable(row.musicId, difficulty) &&
           std::ranges::all_of(row.prerequisites, [=](int before) { return IsEntryDone(before, difficulty); });
}

bool IsZudaRozudCourseComplete(int course, int difficulty) {
    if (!IsCourseNumber(course))
        return false;
    // A course without entries has nothing to finish, and so is never finished.
    const std::vector<int> entries = gamedata::GetZudaRozudCourseEntries(course);
    return !entries.empty() && std::ranges::all_of(entries, [=](int entry) { return IsEntryDone(entry, difficulty); });
}

bool IsZudaRozudCourseOpen(int course) {
    const ZudaRozudCourse* row = GetZudaRozudCourse(course);
    // Required courses count at the novice chart only. One without entries is never complete and
    // keeps this course closed.
    return !row || std::ranges::all_of(row->requiredCourses, [](int before) {
        return IsZudaRozudCourseComplete(before, gamedata::kChartNovice);
    });
}

// The range test comes first because it guards both the table and the play-count parameter, which
// are indexed by entry.
bool IsZudaRozudMatchingEffectDue(int entry) {
    // The row itself, whether or not its music is available today: the effect goes with the entry.
    return IsEntryNumber(entry) && GetTables().entries[entry].matchingEffect &&
           gamedata::GetPlayerParam(gamedata::Param::ZudaRozudPlayCount[entry]) == 0;
}
