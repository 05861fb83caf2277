#pragma once

#include <cstdint>

#include "gamedata/settings/virtual_coin_prices.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "qz2d/text/text_types.h"

// What the e-money pages draw alike.

namespace test_menu {

/// The blinking "PLEASE SET" marker on a row, on for 40 frames and off for 40.
void DrawAttentionMarker(int y, std::uint32_t frames);
/// In Japan, the warning that some price is above 500, centred on the line.
void DrawPriceOver500Warning(int y);
/// How the Japanese note is punctuated: the tax page writes it with commas.
enum class NoticeCommas { Without, With };
/// The note that the network's participation fee keeps its factory price, centred on the line.
void DrawParticipationNotice(int y, NoticeCommas commas = NoticeCommas::Without);

/// "NOT USE" or "108/105".
const char* TaxModeText(gamedata::TaxMode mode);

/// How a mode's price is coloured: `Marked` shows OFF in grey, FREE in red and a price that the coin setting decided
/// in yellow; `Plain` shows all of them white.
enum class PriceColours { Marked, Plain };
/// A price of a mode in the value font: OFF when negative, FREE when 0, else the price.
void DrawModePrice(int x, int y, const gamedata::VirtualCoinPrice& price, PriceColours colours = PriceColours::Marked);

/// How each of the four fields of a service time window is coloured.
struct ServiceTimeColors {
    QZ2D::ColorF fields[4];
};
/// "hh:mm～hh:mm", with "翌" before an end that comes on the next day.
void DrawServiceTime(int x, int y, std::uint32_t start, std::uint32_t end, const ServiceTimeColors& colors);

/// A row of the price and schedule pages: what it edits, its label and the play mode whose price it holds.
template <class Kind>
struct VirtualCoinRow {
    Kind kind;
    const char* label;
    int mode;
};
/// The mode of the rows that hold no mode's price.
inline constexpr int kNoMode = 19;
/// The rule between the settings and the prices of the modes.
inline constexpr const char* kVirtualCoinRule =
    "--------------------------------------------------------------------------------------------";

/// "OPERATION SETTINGS" and the pattern or page below it.
inline constexpr const char* kOperationSettings = "OPERATION SETTINGS";
inline constexpr const char* kVirtualCoinTitle = "VIRTUAL COIN";

}  // namespace test_menu
