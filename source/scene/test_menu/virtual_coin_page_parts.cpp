#include "scene/test_menu/virtual_coin_page_parts.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/settings_required.h"
#include "scene/test_menu/test_menu_base.h"

namespace {

constexpr int kMarkerX = 64;
constexpr std::uint32_t kBlinkFrames = 40;
constexpr QZ2D::ColorF kYellow{1, 1, 0, 1};
/// The font of the value column.
constexpr int kValueFont = FontManager::kOutlinedFont;
constexpr int kMinutesPerHour = 60;
// The columns of a time window, from its start.
constexpr int kColonOffset = 24;
constexpr int kMinuteOffset = 36;
constexpr int kTildeOffset = 62;
constexpr int kEndOffset = 88;
constexpr int kNextDayShift = 26;
constexpr int kEndMinuteOffset = 12;

void Print(int x, int y, const QZ2D::ColorF& color, int font, const char* format, int value) {
    FontManager::PrintEx(x, y, color, font, TextAlign::kLeft, format, value);
}

}  // namespace

namespace test_menu {

void DrawAttentionMarker(int y, std::uint32_t frames) {
    if ((frames / kBlinkFrames) % 2 == 0)
        FontManager::PrintEx(kMarkerX, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s",
                             PleaseSetMarker());
}

void DrawPriceOver500Warning(int y) {
    FontManager::PrintEx(TestMenuLayout::kCentreX, y, TestMenuColor::kCursor, FontManager::kGrowingFont,
                         TextAlign::kCenter, "%s", "500円を超える価格設定があります"_sjis);
}

void DrawParticipationNotice(int y, NoticeCommas commas) {
    const char* japanese =
        commas == NoticeCommas::With
            ? "※orbinet participationの料金は、工場出荷時設定の料金に基づきます。\nこの設定を変更して運用しても、orbinet participationの料金は変わりません。"_sjis
            : "※orbinet participationの料金は工場出荷時設定の料金に基づきます。\nこの設定を変更して運用してもorbinet participationの料金は変わりません。"_sjis;
    const char* notice = platform::IsJapanRegion()
                             ? japanese
                             : "* orbinet participation fee is based on the factory setting.\nEven if you change this "
                               "setting, orbinet participation fee does not change.";
    FontManager::PrintEx(TestMenuLayout::kCentreX, y, TestMenuColor::kNormal, FontManager::kGrowingFont,
                         TextAlign::kCenter, "%s", notice);
}

const char* TaxModeText(gamedata::TaxMode mode) {
    return mode == gamedata::TaxMode::NotUsed ? "NOT USE" : "108/105";
}

void DrawModePrice(int x, int y, const gamedata::VirtualCoinPrice& price, PriceColours colours) {
    const bool marked = colours == PriceColours::Marked;
    const auto colour = [marked](const QZ2D::ColorF& mark) -> const QZ2D::ColorF& {
        return marked ? mark : TestMenuColor::kNormal;
    };
    if (price.price < 0)
        FontManager::PrintEx(x, y, colour(TestMenuColor::kDisabled), kValueFont, TextAlign::kLeft, "OFF");
    else if (price.price == 0)
        FontManager::PrintEx(x, y, colour(TestMenuColor::kCursor), kValueFont, TextAlign::kLeft, "FREE");
    else
        Print(x, y, colour(price.adjusted ? kYellow : TestMenuColor::kNormal), kValueFont, "%d", price.price);
}

void DrawServiceTime(int x, int y, std::uint32_t start, std::uint32_t end, const ServiceTimeColors& colors) {
    const auto hours = [](std::uint32_t minute) { return static_cast<int>(minute) / kMinutesPerHour; };
    const auto minutes = [](std::uint32_t minute) { return static_cast<int>(minute) % kMinutesPerHour; };
    const QZ2D::ColorF& plain = colors.fields[0];
    Print(x, y, colors.fields[0], FontManager::kDefaultFont, "%02d", hours(start));
    FontManager::PrintEx(x + kColonOffset, y, plain, FontManager::kDefaultFont, TextAlign::kLeft, ":");
    Print(x + kMinuteOffset, y, colors.fields[1], FontManager::kDefaultFont, "%02d", minutes(start));
    FontManager::PrintEx(x + kTildeOffset, y, plain, FontManager::kGrowingFont, TextAlign::kLeft, "%s", "～"_sjis);
    int endX = x + kEndOffset;
    if (start >= end) {
        FontManager::PrintEx(endX, y, plain, FontManager::kGrowingFont, TextAlign::kLeft, "%s", "翌"_sjis);
        endX += kNextDayShift;
    }
    Print(endX, y, colors.fields[2], FontManager::kDefaultFont, "%02d", hours(end));
    FontManager::PrintEx(endX + kColonOffset, y, plain, FontManager::kDefaultFont, TextAlign::kLeft, ":");
    Print(endX + kColonOffset + kEndMinuteOffset, y, colors.fields[3], FontManager::kDefaultFont, "%02d", minutes(end));
}

}  // namespace test_menu
