/*
 * Edits two day patterns of two periods each and a weekly schedule that gives every day a pattern
 * or OFF. Both editors run on the same two steps: in Menu the keys move the cursor over the
 * entries, in Editing they move m_field and change the value under it. EditDirection handles this
 * for both and returns the change to make, which the state functions apply to m_working. The
 * record is written by SaveValues alone. Drawing reads the same step and field to colour what is
 * being edited.
 */
#include "scene/test_menu/eco_mode_test_menu_scene.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using DayChoice = gamedata::EcoSettings::DayChoice;

// The values index m_itemTable, and the first two also serve as indexes into the patterns, so the
// pattern rows must stay at 0 and 1.
enum Row : int { kPattern1Row, kPattern2Row, kScheduleRow, kFactoryRow };
enum class EditStep { Menu, Editing };

// The null ends the list.
const char* const kEditorHelp[] = {"A/B BUTTON = SELECT ITEM",  "C/D BUTTON = CHANGE VALUE",     "START BUTTON = EXIT",
                                   "TEST BUTTON = SELECT ITEM", "SERVICE BUTTON = CHANGE VALUE", nullptr};

constexpr int kPatternY = 74;
constexpr int kPatternGap = 132;
constexpr int kScheduleY = 338;
constexpr int kActionY = 434;
constexpr int kPartX = 120;
// In order: start hour, start minute, end hour, end minute. Two parts give the fields 0 to 7.
constexpr int kFieldsPerPart = 4;
constexpr int kLastPatternField = 7;
constexpr int kLastDay = 6;
// Minutes in an hour: the step of an hour field and also the divisor that splits a time for
// display.
constexpr int kHourStep = 60;
constexpr int kQuarterStep = 15;

// The columns of a range "hh:mm-hh:mm".
constexpr int kStartHourX = 140;
constexpr int kStartColonX = 164;
constexpr int kStartMinuteX = 176;
constexpr int kDashX = 202;
constexpr int kEndHourX = 216;
constexpr int kEndColonX = 240;
constexpr int kEndMinuteX = 252;

// The weekly grid.
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr int kDayX = 320;
constexpr int kDayStep = 50;
constexpr int kGridX = 115;
// Left edge of Sunday's column. Names are centred half a column further, at 295 + 25 = 320, and
// the seventh column ends at 295 + 350 = 645, the right edge of the box (115 + 530).
constexpr int kGridLineX = 295;
constexpr int kGridWidth = 530;
constexpr int kGridHeight = 46;
constexpr int kGridRowHeight = 23;
constexpr QZ2D::Priority kGridPriority = 30;
constexpr int kGridLines = 1024;

void Print(int x, int y, const QZ2D::ColorF& color, const char* format, auto... values) {
    FontManager::PrintEx(x, y, color, FontManager::kDefaultFont, TextAlign::kLeft, format, values...);
}

/// A part that runs from 00:00 to 24:00, as the factory sets it.
bool IsWholeDay(const gamedata::EcoSettings::Period& period) {
    return period.start == 0 && period.end == static_cast<std::uint32_t>(gamedata::kMinutesPerDay);
}

/// The minute field that a field of the pattern editor changes.
std::uint32_t& FieldMinute(gamedata::EcoSettings& eco, int pattern, int field) {
    // Field 6, for example, has 6 / 4 = 1, the second part, and (6 / 2) % 2 = 1, its end. Hour and
    // minute fields share one value, so 6 and 7 give the same reference; the caller chooses the
    // size of the step.
    gamedata::EcoSettings::Period& period = eco.patterns[pattern][field / kFieldsPerPart];
    return (field / 2) % 2 == 0 ? period.start : period.end;
}

}  // namespace

CEcoModeTestMenuScene::CEcoModeTestMenuScene()
    : m_itemTable{{
          {"DAY PATTERN1", &CEcoModeTestMenuScene::StateFuncPattern, 0},
          {"DAY PATTERN2", &CEcoModeTestMenuScene::StateFuncPattern, 0},
          {"WEEKLY SCHEDULE", &CEcoModeTestMenuScene::StateFuncSchedule, 0},
          {"FACTORY SETTINGS", &CEcoModeTestMenuScene::StateFuncFactory, 0},
          {"SAVE AND EXIT", &CEcoModeTestMenuScene::StateFuncSaveAndExit, 0},
          {"EXIT", &CEcoModeTestMenuScene::StateFuncExit, 0},
      }} {}

bool CEcoModeTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    m_grid.Create(kGridPriority, kGridLines);
    StartPage("ECOMODE OPTIONS", m_itemTable);
    return true;
}

void CEcoModeTestMenuScene::OnDetach() {
    m_grid.Destroy();
    CBaseTestMenuScene::OnDetach();
}

gamedata::EcoSettings CEcoModeTestMenuScene::ReadValues() const {
    return gamedata::GameData<CCabinetSettingGameData>().eco;
}

gamedata::EcoSettings CEcoModeTestMenuScene::FactoryValues() const {
    gamedata::EcoSettings eco;
    ResetEcoSettings(eco);
    return eco;
}

bool CEcoModeTestMenuScene::SaveValues(const gamedata::EcoSettings& values) {
    gamedata::EcoSettings& eco = gamedata::GameData<CCabinetSettingGameData>().eco;
    // The settings in memory change first and keep the new values even if storing fails.
    eco = values;
    return gamedata::SaveCabinetBlock(eco);
}

// The same for every entry, because the editors set their own help lines when they open and put
// these back when they close.
const char* const* CEcoModeTestMenuScene::HelpOf(const Item&) const {
    return kActionHelp;
}

// Fixed places instead of an even list, as each pattern needs room for its parts below its name:
// 74, 206 and 338, then the actions from 434 on.
int CEcoModeTestMenuScene::RowY(int row, int) const {
    switch (row) {
        case kPattern1Row: return kPatternY;
        case kPattern2Row: return kPatternY + kPatternGap;
        case kScheduleRow: return kScheduleY;
        default: return kActionY + kLineHeight * (row - kFactoryRow);
    }
}

bool CEcoModeTestMenuScene::MoveField(int& field, int last) {
    using namespace TestMenuKey;
    // Both are worked out before the field changes, so a step beyond either end closes the editor
    // and leaves the field in range. A true result tells the caller that the editor has closed.
    const bool back = (TestMenuKeyRepeat & KEY_BT_A) && field == 0;
    const bool past = (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) && field == last;
    if (back || past || (TestMenuKeyTrigger & KEY_START)) {
        m_runner.ChangeStep(EditStep::Menu);
        SetHelpLines(kActionHelp);
        return true;
    }
    if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST))
        ++field;
    else if (TestMenuKeyRepeat & KEY_BT_A)
        --field;
    return false;
}

int CEcoModeTestMenuScene::EditDirection(int lastField) {
    using namespace TestMenuKey;
    if (m_runner.GetStep<EditStep>() == EditStep::Menu) {
        if (!MoveCursorByKeys() && IsExecuteTriggered()) {
            // Both editors share m_field, and a pattern's last field, 7, would lie beyond the last
            // day, 6.
            m_field = 0;
            m_runner.ChangeStep(EditStep::Editing);
            SetHelpLines(kEditorHelp);
        }
        // Ends the frame here, so the press that opens the editor is not also read as one of its
        // keys.
        return 0;
    }
    // If the field only moved, the value keys still count in this frame and act on the new field.
    if (MoveField(m_field, lastField))
        return 0;
    return TestMenuKeyRepeat & (KEY_BT_D | KEY_SERVICE) ? 1 : TestMenuKeyRepeat & KEY_BT_C ? -1 : 0;
}

void CEcoModeTestMenuScene::StateFuncPattern() {
    const int direction = EditDirection(kLastPatternField);
    if (direction == 0)
        return;
    std::uint32_t& minute = FieldMinute(m_working, m_cursor, m_field);
    // Signed, so that a step below 0 can be noticed. Even fields are hours and odd ones minutes,
    // and a minute step carries into the hour: 10:45 goes up to 11:00.
    const int next = static_cast<int>(minute) + direction * (m_field % 2 == 0 ? kHourStep : kQuarterStep);
    // 00:00 and 24:00 are separate values, 0 and 1440, and both can be reached. Any step beyond
    // them lands on the opposite end: 00:30 less an hour gives 24:00, and 23:45 plus an hour gives
    // 00:00.
    minute = static_cast<std::uint32_t>(next < 0                          ? gamedata::kMinutesPerDay
                                        : next > gamedata::kMinutesPerDay ? 0
                                                                          : next);
}

void CEcoModeTestMenuScene::StateFuncSchedule() {
    const int direction = EditDirection(kLastDay);
    if (direction == 0)
        return;
    DayChoice& day = m_working.days[m_field];
    // Steps through the enumerators as numbers, so Pattern1 must stay the first and Off the last
    // of the choices.
    day = static_cast<DayChoice>(StepWrapped(static_cast<int>(day), direction, static_cast<int>(DayChoice::Pattern1),
                                             static_cast<int>(DayChoice::Off)));
}

void CEcoModeTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    // The lines are built anew for each draw; DrawSchedule only adds them, so it must run between
    // Clear and Commit.
    m_grid.Clear();
    DrawSchedule(kScheduleY + kLineHeight);
    m_grid.Commit();
}

// While an editor runs, the field or the day under its cursor is red and the menu's entries are white.
void CEcoModeTestMenuScene::DrawLabel(int row, const char* name, int y, const QZ2D::ColorF& color) {
    const bool editor =
        m_runner.Is(&CEcoModeTestMenuScene::StateFuncPattern) || m_runner.Is(&CEcoModeTestMenuScene::StateFuncSchedule);
    // The step is read as an EditStep only when one of the two editors is running.
    const bool editing = editor && m_runner.GetStep<EditStep>() == EditStep::Editing;
    CSettingsTestMenuScene::DrawLabel(row, name, y, editing ? TestMenuColor::kNormal : color);
}

void CEcoModeTestMenuScene::DrawValue(int row, int y) {
    if (row == kPattern1Row || row == kPattern2Row)
        DrawPattern(row, y);
}

void CEcoModeTestMenuScene::DrawPattern(int pattern, int y) const {
    // Both patterns use the same state function, so the cursor has to tell which of them is being
    // edited.
    const bool editing = m_cursor == pattern && m_runner.Is(&CEcoModeTestMenuScene::StateFuncPattern) &&
                         m_runner.GetStep<EditStep>() == EditStep::Editing;
    const auto fieldColor = [&](int field) -> const QZ2D::ColorF& {
        return editing && m_field == field ? TestMenuColor::kCursor : TestMenuColor::kNormal;
    };
    for (int part = 0; part < 2; ++part) {
        const gamedata::EcoSettings::Period& period = m_working.patterns[pattern][part];
        const int partY = y + kLineHeight * (1 + 2 * part);
        Print(kPartX, partY, IsWholeDay(period) ? TestMenuColor::kDefault : TestMenuColor::kCursor, "PART %d",
              part + 1);
        const int rangeY = partY + kLineHeight;
        const int field = kFieldsPerPart * part;
        Print(kStartHourX, rangeY, fieldColor(field), "%02u", period.start / kHourStep);
        Print(kStartColonX, rangeY, TestMenuColor::kNormal, ":");
        Print(kStartMinuteX, rangeY, fieldColor(field + 1), "%02u", period.start % kHourStep);
        Print(kDashX, rangeY, TestMenuColor::kNormal, "-");
        // An end of 1440 gives 24 here and is shown as 24:00.
        Print(kEndHourX, rangeY, fieldColor(field + 2), "%02u", period.end / kHourStep);
        Print(kEndColonX, rangeY, TestMenuColor::kNormal, ":");
        Print(kEndMinuteX, rangeY, fieldColor(field + 3), "%02u", period.end % kHourStep);
    }
}

void CEcoModeTestMenuScene::DrawSchedule(int y) {
    const bool editing =
        m_runner.Is(&CEcoModeTestMenuScene::StateFuncSchedule) && m_runner.GetStep<EditStep>() == EditStep::Editing;
    Print(kPartX, y, TestMenuColor::kNormal, "DAY PATTERN");
    for (int day = 0; day <= kLastDay; ++day) {
        const int x = kDayX + kDayStep * day;
        const QZ2D::ColorF& nameColor = editing && m_field == day ? TestMenuColor::kCursor : TestMenuColor::kNormal;
        FontManager::PrintEx(x, y, nameColor, FontManager::kDefaultFont, TextAlign::kCenter, "%s", kDayNames[day]);
        const DayChoice choice = m_working.days[day];
        const char* text = choice == DayChoice::Pattern1 ? "1" : choice == DayChoice::Pattern2 ? "2" : "OFF";
        FontManager::PrintEx(x, y + kLineHeight,
                             choice == DayChoice::Pattern1 ? TestMenuColor::kDefault : TestMenuColor::kCursor,
                             FontManager::kDefaultFont, TextAlign::kCenter, "%s", text);
        // Draws the left edge of each day's column; the right edge of Saturday's comes from the
        // box below.
        m_grid.AddLine(kGridLineX + kDayStep * day, y, kGridLineX + kDayStep * day, y + kGridHeight,
                       TestMenuColor::kNormal);
    }
    m_grid.AddBox(kGridX, y, kGridWidth, kGridHeight, TestMenuColor::kNormal);
    // Covers the upper half of the first box, so its lower edge becomes the line between the names
    // and the choices.
    m_grid.AddBox(kGridX, y, kGridWidth, kGridRowHeight, TestMenuColor::kNormal);
}
