#include <algorithm>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "platform/text/format.h"
#include "print/pages/card_page.h"
#include "print/pages/pages.h"

namespace {

constexpr std::string_view kMakerLogo = "c_dravon_de";
// The order of the table decides which logos win the slots. The maker's must stay last, as
// GetCollectionLogos relies on it.
constexpr struct {
    std::uint8_t bit;
    std::string_view texture;
} kLogos[] = {{2, "c_lantern"}, {4, "c_harbour"}, {8, "c_heron"}, {16, "c_atlas"}, {32, kMakerLogo}};

void SetLogos(print::CardPage& page, const print::LogoSlots& logos) {
    page.SetTexture("c_02", logos[0]);
    page.SetTexture("c_03", logos[1]);
}

}  // namespace

namespace print {

LogoSlots GetOwnerLogos(const ZedizozCardEntry& card) {
    LogoSlots slots;
    auto next = slots.begin();
    for (const auto& [bit, texture] : kLogos) {
        // Bits beyond the second match are dropped: 14 has bits 2, 4 and 8 and gives "c_lantern"
        // and "c_harbour".
        if ((card.copyright & bit) != 0 && next != slots.end())
            *next++ = texture;
    }
    return slots;
}

LogoSlots GetCollectionLogos(const ZedizozCardEntry& card) {
    const auto [first, second] = GetOwnerLogos(card);
    // As the last in the table, the maker's logo comes first only when no other bit is set.
    if (first == kMakerLogo)
        return {"", kMakerLogo};
    return {first, second == kMakerLogo ? "" : second};
}

void SetOwnerLogos(CardPage& page, const ZedizozCardEntry& card) {
    SetLogos(page, GetOwnerLogos(card));
}

void SetCollectionLogos(CardPage& page, const ZedizozCardEntry& card) {
    SetLogos(page, GetCollectionLogos(card));
}

}  // namespace print

void SetNumberPlate(print::CardPage& page, int number) {
    constexpr int kHighestNumber = 9999;
    // The plate has four digits, so larger numbers stop at 9999 and negative ones at 0.
    number = std::clamp(number, 0, kHighestNumber);
    page.SetSymbol("c_01", "c_dravon");
    // Dividing by the place and taking the last digit gives 2, 0, 2, 5 for 2025; small numbers
    // keep their leading zeros.
    for (const int place : {1000, 100, 10, 1})
        page.SetTexture(FormatString("c_01/suji_%04d", place), FormatString("c_suji_%d", number / place % 10));
    page.SetTexture("c_01/dravon", "c_dravon_am");
    page.Hide("logo");
}
