/*
 * Runs the page that edits the cabinet's time as a signed offset in seconds to the platform clock.
 * The keys choose the hour, minute or second and step it, which changes the offset in m_working,
 * and OnDraw shows the platform time plus that offset. The stored record stays as it was until
 * SaveValues writes to it. m_field ties the methods together: with None the keys move the menu
 * cursor, otherwise they edit the chosen field.
 */
#include "scene/test_menu/clock_test_menu_scene.h"

#include <ctime>
#include <utility>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

constexpr std::int32_t kHalfDay = 43200;
constexpr int kHourX = 600;
constexpr int kDateY = 124;
constexpr int kNotSetX = 750;
// std::tm counts its years from 1900.
constexpr int kFirstYear = 1900;
// Indexed by tm_wday, where 0 is Sunday.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The cabinet time already contains the stored offset, so it is taken out here. Adding the working
// offset to the result then gives the edited time without counting the stored one twice.
std::int32_t PlatformSeconds() {
    return static_cast<std::int32_t>(gamedata::GetCabinetTime() -
                                     gamedata::GameData<CCabinetSettingGameData>().clock.offsetSeconds);
}

/// Keeps the offset within half a day either way, as the record stores it.
std::int32_t WrapOffset(std::int32_t offset) {
    // One day of correction is enough, because a step moves the offset by an hour at most. An hour
    // up from 43200 gives 46800, which becomes -39600: the same time of day, one day earlier. Both
    // limits themselves are kept.
    if (offset < -kHalfDay)
        return offset + gamedata::kSecondsPerDay;
    return offset > kHalfDay ? offset - gamedata::kSecondsPerDay : offset;
}

/// Moves one unit of a field, taking back the carry into the next larger field.
std::int32_t StepUnit(std::int32_t offset, std::int64_t platformSeconds, int unit, int carry, int direction) {
    const std::int64_t time = platformSeconds + offset;
    // The field's value comes from the cabinet time, since the offset alone does not tell when the
    // field wraps. For minutes, unit is 60 and carry 3600, so the value runs from 0 to 59.
    const int value = static_cast<int>((time / unit) % (carry / unit));
    offset += direction * unit;
    // A minute up from 10:59:30 adds 60 and takes back 3600, giving 10:00:30. A minute down from
    // there leads back to 10:59:30.
    if (direction > 0 && value == carry / unit - 1)
        offset -= carry;
    else if (direction < 0 && value == 0)
        offset += carry;
    return WrapOffset(offset);
}

void PrintTwoDigits(int x, int y, const QZ2D::ColorF& color, int value) {
    FontManager::PrintEx(x, y, color, FontManager::kDefaultFont, TextAlign::kLeft, "%02d", value);
}

}  // namespace

CClockTestMenuScene::CClockTestMenuScene()
    : m_itemTable{{
          {"SET TIME", &CClockTestMenuScene::StateFuncSetTime, 0},
          {"", nullptr, ITEM_SPACER},
          {"", nullptr, ITEM_SPACER},
          {"SAVE AND EXIT", &CClockTestMenuScene::StateFuncSaveAndExit, 0},
          {"EXIT", &CClockTestMenuScene::StateFuncExit, 0},
      }} {}

bool CClockTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    m_field = Field::None;
    StartPage("CLOCK", m_itemTable);
    return true;
}

ClockValues CClockTestMenuScene::ReadValues() const {
    const gamedata::ClockSettings& clock = gamedata::GameData<CCabinetSettingGameData>().clock;
    return {clock.isSet, clock.offsetSeconds};
}

ClockValues CClockTestMenuScene::FactoryValues() const {
    gamedata::ClockSettings clock;
    gamedata::ResetClockSettings(clock);
    return {clock.isSet, clock.offsetSeconds};
}

bool CClockTestMenuScene::SaveValues(const ClockValues& values) {
    gamedata::ClockSettings& clock = gamedata::GameData<CCabinetSettingGameData>().clock;
    // Saving counts as setting the clock, whatever values.isSet holds and even if the offset is
    // unchanged.
    clock.isSet = true;
    clock.offsetSeconds = values.offsetSeconds;
    // Keeps the working copy equal to the record and takes "CLOCK NOT SET" off the page.
    m_working.isSet = true;
    const bool saved = gamedata::SaveCabinetBlock(clock);
    // Done even if the block could not be stored, because the offset in memory has changed by now.
    ShopClosingUtilitySpace::GetShopClosingWatch().Reset();
    return saved;
}

const char* const* CClockTestMenuScene::HelpOf(const Item&) const {
    return m_field == Field::None ? kActionHelp : kValueHelp;
}

void CClockTestMenuScene::StateFuncSetTime() {
    using namespace TestMenuKey;
    if (m_field == Field::None) {
        if (MoveCursorByKeys() || !(TestMenuKeyTrigger & (KEY_START | KEY_SERVICE)))
            return;
        // The return below keeps the press that opens the hour from being used twice: SERVICE is
        // also the key that steps a field up.
        m_field = Field::Hour;
        SetHelpLines(kValueHelp);
        return;
    }
    const FieldKeys keys = ApplyFieldKeys(m_field, TestMenuKeyRepeat);
    m_field = keys.field;
    // A step of 0 leaves the offset as it is.
    StepField(keys.direction);
    if (m_field == Field::None)
        SetHelpLines(kActionHelp);
}

// The order of the tests is the priority of the keys. A key that changes the field returns a step
// of 0, so one frame never both moves and steps.
CClockTestMenuScene::FieldKeys CClockTestMenuScene::ApplyFieldKeys(Field field, std::uint32_t keys) {
    using namespace TestMenuKey;
    if (field == Field::None)
        return {field, 0};
    if (keys & (KEY_BT_B | KEY_TEST))
        return {field == Field::Second ? Field::None : static_cast<Field>(static_cast<int>(field) + 1), 0};
    // Relies on the order of the enumerators: one before Hour is None, which ends the editing.
    if (keys & KEY_BT_A)
        return {static_cast<Field>(static_cast<int>(field) - 1), 0};
    if (keys & (KEY_BT_D | KEY_SERVICE))
        return {field, 1};
    return {field, keys & KEY_BT_C ? -1 : 0};
}

std::int32_t CClockTestMenuScene::StepOffset(std::int32_t offset, std::int64_t platformSeconds, Field field,
                                             int direction) {
    switch (field) {
        // The hour has no carry to take back, as the time of day wraps at midnight by itself. The
        // date may move with it: 23:30 goes up to 00:30 of the next day unless WrapOffset takes
        // the day off again.
        case Field::Hour: return WrapOffset(offset + direction * gamedata::kSecondsPerHour);
        case Field::Minute:
            return StepUnit(offset, platformSeconds, gamedata::kSecondsPerMinute, gamedata::kSecondsPerHour, direction);
        case Field::Second: return StepUnit(offset, platformSeconds, 1, gamedata::kSecondsPerMinute, direction);
        case Field::None: break;
    }
    return offset;
}

void CClockTestMenuScene::StepField(int direction) {
    m_working.offsetSeconds = StepOffset(m_working.offsetSeconds, PlatformSeconds(), m_field, direction);
}

void CClockTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    const std::time_t time = static_cast<std::time_t>(PlatformSeconds()) + m_working.offsetSeconds;
    std::tm local{};
    // The sum is already the time to show, so it is split without a time zone. This also keeps the
    // digits in line with the plain divisions in StepUnit.
    gmtime_r(&time, &local);
    const auto colorOf = [this](Field field) {
        return field == m_field ? TestMenuColor::kCursor : TestMenuColor::kNormal;
    };
    // Each field in its own colour, the colons between them as wide as the font makes them.
    const int digitsWidth = static_cast<int>(FontManager::MeasureText(FontManager::kDefaultFont, "00"));
    const int colonWidth = static_cast<int>(FontManager::MeasureText(FontManager::kDefaultFont, ":"));
    int x = kHourX;
    for (const auto& [field, value] : {std::pair{Field::Hour, local.tm_hour}, std::pair{Field::Minute, local.tm_min},
                                       std::pair{Field::Second, local.tm_sec}}) {
        // The colon belongs to the field after it, so the hour has none, and x moves on by the
        // measured widths.
        if (field != Field::Hour) {
            FontManager::PrintEx(x, kListY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, ":");
            x += colonWidth;
        }
        PrintTwoDigits(x, kListY, colorOf(field), value);
        x += digitsWidth;
    }
    FontManager::PrintEx(kHourX, kDateY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "%04d-%02d-%02d(%s)", local.tm_year + kFirstYear, local.tm_mon + 1, local.tm_mday,
                         kWeekdays[local.tm_wday]);
    if (!m_working.isSet)
        FontManager::PrintEx(kNotSetX, kListY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                             "CLOCK NOT SET");
}
