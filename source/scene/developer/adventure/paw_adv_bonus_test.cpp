/*
 * Feeds the adventure's food bonus with values set on the rows and shows what it makes of them.
 * The bonus is shared state outside the page, which Init clears; START adds a track and finalizes,
 * or clears it on the last row. Refresh then turns the bonus into cached texts and sums, and Draw
 * shows those, so each change to the bonus must be followed by a Refresh.
 */
#include "scene/developer/adventure/paw_adv_bonus_test.h"

#include <algorithm>

#include "gamedata/events/food_bonus.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "scene/developer/page_controls.h"

namespace PellinorTest {

namespace {

using PawletAdventure::FoodBonusEntry;

// The values index m_rows, so their order must be that of the texts in the constructor.
enum Row { kBlasterPass, kMissions, kStartOption, kDailyDays, kWeekly, kReset, kRowCount };

constexpr float kFullRate = 1.0f;
constexpr int kRowX = 30;
constexpr int kRowY = 90;
constexpr int kRowStep = 25;
constexpr int kTextX = 600;

/// "%s : +%d[br:10]" a line, between the heading and a closing brace; and the sum of the values.
int AddLines(std::string& text, const std::vector<FoodBonusEntry>& entries) {
    int total = 0;
    for (const FoodBonusEntry& entry : entries) {
        // The label is printed by its length and needs no terminator; the precision of %.*s has to
        // be an int, hence the cast.
        text += FormatString("%.*s : +%d[br:10]", static_cast<int>(entry.GetLabel().size()), entry.GetLabel().data(),
                             entry.value);
        total += entry.value;
    }
    return total;
}

}  // namespace

PawAdvBonusTest::PawAdvBonusTest()
    : m_rows(MakeMenuRows({"BLASTER PASS有効?:%d"_sjis, "MISSION達成数?:%d"_sjis, "STARTOPTION?:%d",
                           "デイリーボーナス日数:%d"_sjis, "ウィークリーボーナス？:%d"_sjis, "初期化"_sjis})) {}

void PawAdvBonusTest::Init() {
    PawletAdventure::GetFoodBonus().Clear();
    Refresh();
}

bool PawAdvBonusTest::Update() {
    PawletAdventure::FoodBonus& bonus = PawletAdventure::GetFoodBonus();
    if (developer::IsStartTriggered()) {
        if (m_cursor == kReset) {
            bonus.Clear();
        } else {
            // The track is added before Finalize, so that the final entries take it in. The pass
            // and weekly rows count as switches: a weekly value of 3 is passed as 1. Clearing the
            // bonus leaves the row values as they are.
            bonus.AddTrack(m_rows[kMissions].value, kFullRate);
            bonus.Finalize(static_cast<gamedata::StartType>(m_rows[kStartOption].value), m_rows[kBlasterPass].value > 0,
                           m_rows[kDailyDays].value, m_rows[kWeekly].value > 0 ? 1 : 0);
        }
        Refresh();
    }
    if (const int step = developer::CursorStep())
        m_cursor = std::clamp(m_cursor + step, 0, kRowCount - 1);
    // Values stop at 0 and have no upper limit here; the reset row has none to set.
    if (const int step = developer::ArrowStep(); step != 0 && m_cursor != kReset)
        m_rows[m_cursor].value = std::max(0, m_rows[m_cursor].value + step);
    return developer::IsBackCombination();
}

// Both texts and both sums are built anew, so repeated calls do not add up.
void PawAdvBonusTest::Refresh() {
    const PawletAdventure::FoodBonus& bonus = PawletAdventure::GetFoodBonus();
    m_trackText = "単曲ボーナス{[br:10]"_sjis;
    m_trackTotal = 0;
    for (const auto& track : bonus.GetTracks())
        m_trackTotal += AddLines(m_trackText, track);
    m_trackText += "}[br:10]";
    m_finalText = "トタリザ表示ボーナス{[br:10]"_sjis;
    m_finalTotal = AddLines(m_finalText, bonus.GetTotalEntries());
    m_finalText += "}[br:10]";
    zel_log_info("developer", "adventure bonus: %zu tracks, %d on the tracks, %d in the end", bonus.GetTracks().size(),
                 m_trackTotal, m_finalTotal);
}

void PawAdvBonusTest::Draw() {
    developer::DrawBackHelp();
    for (const MenuRow& row : m_rows)
        developer::DrawPageText(kRowX, kRowY + kRowStep * row.id, FormatMenuRow(row, row.id == m_cursor).c_str());
    const std::string text = m_trackText +
                             FormatString("楽曲リザルトでの累計獲得ごはん：%d[br:10]"_sjis, m_trackTotal) +
                             "[br:30]----------------------------------------[br:10]" + m_finalText +
                             FormatString("最終獲得ごはん（トタリザで進むマス数：%d）[br:10]"_sjis, m_finalTotal);
    developer::DrawPageText(kTextX, kRowY, text.c_str());
}

}  // namespace PellinorTest
