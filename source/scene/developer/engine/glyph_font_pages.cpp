/*
 * Exercises numbered fonts on three pages: adding and removing them repeatedly, printing with and
 * without an outline, and printing a great deal of text per frame. The first and the last page
 * share PrintCards, while the first two take their characters from ThirdList. The static
 * PrepareGlyphs methods rasterise with the same specs and lists that Init later passes to AddFont,
 * so a change to one belongs in the other too. Fonts that are still there after Init are removed
 * by the page's Term.
 */
#include "scene/developer/engine/glyph_font_pages.h"

#include <algorithm>
#include <string>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/rules/appeal_cards.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font.h"
#include "qz2d/font/font_manager.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

using QZ2D::FONT::FontSpec;

constexpr int kCardsShown = 40;
constexpr int kColumns = 4;
constexpr int kLines = 2;
constexpr int kColumnWidth = 270;
constexpr int kCardHeight = 32;
constexpr int kLineHeight = 16;
constexpr QZ2D::ColorF kLightBlue{0, 0.5f, 1, 1};
constexpr int kCardFont = 10;
constexpr int kPerformanceFont = 4;
// Both ends are included, so a round uses six numbers. The card font's number 10 lies among them.
constexpr int kFirstRoundFont = 9, kLastRoundFont = 14;
constexpr int kRounds = 3;
constexpr int kTrialFonts[] = {20, 21, 22};
constexpr const FontSpec kSpec{.face = FontFace::kBold, .size = 16};
constexpr const FontSpec kOutlinedSpec{.face = FontFace::kBold, .size = 16, .outline = 1};

/// Full-width signs, digits and letters and both kana sets; the second list has no kana.
constexpr const char* kFirstList =
    "　、。，．・：；？！＿ー／～｜（）［］「」＋－＝０１２３４５６７８９ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷ"
    "ＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま"
    "みむめも"
    "やゆよらりるれろわをんアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン亜唖娃阿"_sjis;
constexpr const char* kSecondList =
    "　、。，．・：；？！＿ー／～｜（）［］「」＋－＝０１２３４５６７８９ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷ"
    "ＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ今日曲譜面"_sjis;
constexpr const char* kGreeting = "HELLO,こんにちはー,今日は"_sjis;

/// The printable ASCII characters, then those of the greeting and of the appeal cards' texts.
std::string ThirdList() {
    // Texts are appended whole, so a character occurs in the list as often as it does in them.
    std::string list(QZ2D::FONT::kPrintableAscii);
    list += kGreeting;
    for (int position = 0; position < kCardsShown; ++position) {
        // A position without a card is skipped and does not end the search.
        if (const AppealCardInfo* card = GetAppealCardByIndex(position)) {
            for (const std::string& message : card->messages)
                list += message;
        }
    }
    return list;
}

void PrintCards(int font, int count) {
    // Font and alignment are state of the font manager, not arguments of the print call, and they
    // stay set after this function returns.
    FontManager::GetState().font = font;
    FontManager::SetAlign(TextAlign::kLeft);
    for (int position = 0; position < count; ++position) {
        const AppealCardInfo* card = GetAppealCardByIndex(position);
        for (int line = 0; line < kLines; ++line) {
            for (int column = 0; column < kColumns; ++column) {
                // The two branches differ in kind, so the result is a temporary string. Binding it
                // to the reference keeps it alive until the end of the loop body, and with it the
                // pointer passed below.
                const std::string& text = card ? card->messages[line * kColumns + column] : std::string();
                FontManager::PrintColor(kColumnWidth * column, kCardHeight * position + kLineHeight * line, kLightBlue,
                                        "%s", text.c_str());
            }
        }
    }
}

}  // namespace

void QZ2DFontManagerTest::PrepareGlyphs() {
    // Both fixed lists are needed, as Init gives the second one to fonts 11 and 12 in every round.
    for (const char* list : {kFirstList, kSecondList})
        QZ2D::FONT::PrepareGlyphs(kSpec, list);
    QZ2D::FONT::PrepareGlyphs(kSpec, ThirdList());
}

void QZ2DFontManagerTest::Init() {
    // A round adds six fonts, replaces 11 and 12 by ones with another list, and removes all six,
    // so the next round finds the numbers free again. Three rounds make 24 additions and 24
    // removals.
    for (int round = 0; round < kRounds; ++round) {
        for (int font = kFirstRoundFont; font <= kLastRoundFont; ++font)
            QZ2D::FONT::AddFont(font, kSpec, kFirstList);
        for (const int font : {11, 12})
            QZ2D::FONT::RemoveFont(font);
        for (const int font : {11, 12})
            QZ2D::FONT::AddFont(font, kSpec, kSecondList);
        for (int font = kFirstRoundFont; font <= kLastRoundFont; ++font)
            QZ2D::FONT::RemoveFont(font);
    }
    // Has to follow the rounds, whose last step removes number 10 as well.
    QZ2D::FONT::AddFont(kCardFont, kSpec, ThirdList());
}

bool QZ2DFontManagerTest::Update() {
    return developer::IsBackCombination();
}

void QZ2DFontManagerTest::Draw() {
    PrintCards(kCardFont, kCardsShown);
}

void QZ2DFontManagerTest::Term() {
    QZ2D::FONT::RemoveFont(kCardFont);
}

void QZ2DFontManagerTrial::PrepareGlyphs() {
    const std::string list = ThirdList();
    // The outline is part of the spec, so the same characters are prepared once for each of the
    // two.
    for (const FontSpec& spec : {kSpec, kOutlinedSpec})
        QZ2D::FONT::PrepareGlyphs(spec, list);
}

void QZ2DFontManagerTrial::Init() {
    const std::string list = ThirdList();
    // Compares with the second number, so 21 gets the outline while 20 and 22 stay plain.
    for (const int font : kTrialFonts)
        QZ2D::FONT::AddFont(font, font == kTrialFonts[1] ? kOutlinedSpec : kSpec, list);
}

bool QZ2DFontManagerTrial::Update() {
    return developer::IsBackCombination();
}

void QZ2DFontManagerTrial::Draw() {
    QZ2D::FONT::Print(kTrialFonts[0], 20, 10, kGreeting, developer::kPageTextPriority);
    QZ2D::FONT::Print(kTrialFonts[1], 20, 30, kGreeting, developer::kPageTextPriority);
}

void QZ2DFontManagerTrial::Term() {
    for (const int font : kTrialFonts)
        QZ2D::FONT::RemoveFont(font);
}

bool FontRenderingPerformanceTest::Update() {
    m_count = std::max(m_count, 0);
    return developer::IsBackCombination();
}

void FontRenderingPerformanceTest::Draw() {
    // With 40 cards of eight texts this makes 320 print calls a frame. The font is not added by
    // the page, which therefore has nothing to remove.
    PrintCards(kPerformanceFont, m_count);
}

}  // namespace DustmereTest
