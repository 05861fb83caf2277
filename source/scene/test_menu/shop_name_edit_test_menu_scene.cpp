/*
 * Lets the operator spell a name by picking two-byte Shift-JIS characters, first a cell of a grid
 * and then an entry of the list that belongs to it. A state runner switches between the grid, the
 * list and a short notice. The update reads the keys and moves the cursors, and the drawing then
 * shows what the update left. The list is rebuilt when the grid cursor moves, so the states and
 * the drawing share one m_candidates. Cursor positions count characters while the name's size
 * counts bytes, hence the many doublings.
 */
#include "scene/test_menu/shop_name_edit_test_menu_scene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/worker_pool.h"
#include "qz2d/font/font_manager.h"

using namespace test_menu;

namespace {

using Page = CShopNameEditTestMenuScene;

constexpr int kKanaRows = 10;
constexpr int kColumns = 5;
constexpr int kGridRows = 15;
// These rows follow the kana rows directly, so the first value must equal kKanaRows and the last
// must be kGridRows - 1.
enum GridRow : int { kLettersRow = 10, kSymbolsRow = 11, kSpaceRow = 12, kDeleteRow = 13, kExitRow = 14 };

// The kanji is the start of a code range that ends just before the kanji of the next cell that has
// one, so the cells must stay in ascending order of kanji code. The variants are read two bytes at
// a time and may hold only two-byte characters.
struct KanaCell {
    const char* kana;      ///< Null for an empty cell.
    const char* variants;  ///< The kana and its variants.
    const char* kanji;     ///< The first kanji read with it, or null.
};
// The suffix is pasted onto each literal because CodeOf and the variant loop need two-byte codes.
#define CELL(kana, variants, kanji) \
    { kana##_sjis, variants##_sjis, kanji##_sjis }
#define CELL_WITHOUT_KANJI(kana, variants) \
    { kana##_sjis, variants##_sjis, nullptr }
const KanaCell kCells[kKanaRows][kColumns] = {
    {CELL("あ", "あぁアァ", "亜"), CELL("い", "いぃイィ", "以"), CELL("う", "うぅウヴゥ", "右"),
     CELL("え", "えぇエェ", "荏"), CELL("お", "おぉオォ", "於")},
    {CELL("か", "かがカガヵ", "下"), CELL("き", "きぎキギ", "企"), CELL("く", "くぐクグ", "九"),
     CELL("け", "けげケゲヶ", "卦"), CELL("こ", "こごコゴ", "乎")},
    {CELL("さ", "さざサザ", "些"), CELL("し", "しじシジ", "仕"), CELL("す", "すずスズ", "諏"),
     CELL("せ", "せぜセゼ", "世"), CELL("そ", "そぞソゾ", "噌")},
    {CELL("た", "ただタダ", "他"), CELL("ち", "ちぢチヂ", "値"), CELL("つ", "つづっツヅッ", "津"),
     CELL("て", "てでテデ", "亭"), CELL("と", "とどトド", "兎")},
    {CELL("な", "なナ", "奈"), CELL("に", "にニ", "二"), CELL("ぬ", "ぬヌ", "濡"), CELL("ね", "ねネ", "禰"),
     CELL("の", "のノ", "乃")},
    {CELL("は", "はばぱハバパ", "巴"), CELL("ひ", "ひびぴヒビピ", "匪"), CELL("ふ", "ふぶぷフブプ", "不"),
     CELL("へ", "へべぺヘベペ", "丙"), CELL("ほ", "ほぼぽホボポ", "保")},
    {CELL("ま", "まマ", "摩"), CELL("み", "みミ", "味"), CELL("む", "むム", "務"), CELL("め", "めメ", "冥"),
     CELL("も", "もモ", "摸")},
    {CELL("や", "やゃヤャ", "也"), CELL("ゆ", "ゆゅユュ", "愉"), CELL("よ", "よょヨョ", "予"), {}, {}},
    {CELL("ら", "らラ", "羅"), CELL("り", "りリ", "利"), CELL("る", "るル", "瑠"), CELL("れ", "れレ", "令"),
     CELL("ろ", "ろロ", "呂")},
    {CELL("わ", "わワ", "倭"), CELL_WITHOUT_KANJI("ゐ", "ゐヰ"), CELL_WITHOUT_KANJI("ゑ", "ゑヱ"),
     CELL_WITHOUT_KANJI("を", "をヲ"), CELL_WITHOUT_KANJI("ん", "んン")},
};
#undef CELL
#undef CELL_WITHOUT_KANJI

/// Where the level-1 kanji end.
constexpr std::uint16_t kLastKanjiEnd = 0x9873;
// The screen shows 17 rows of 25, which is 425 places, so a list at this limit still fits.
constexpr std::size_t kMaxCandidates = 420;
constexpr std::uint16_t kIdeographicSpace = 0x8140;
// Starts one past the ideographic space, which has a grid row of its own.
constexpr std::uint16_t kFirstSymbol = 0x8141;
constexpr std::uint16_t kLastSymbol = 0x81AC;
// A Shift-JIS trail byte lies in 0x40 to 0xFC and is never 0x7F, so a plain count through a code
// range meets values that are no characters.
constexpr std::uint16_t kTrailMin = 0x40;
constexpr std::uint16_t kTrailMax = 0xFC;
constexpr std::uint16_t kTrailGap = 0x7F;
// Full-width digits, capitals and small letters: 10 + 26 + 26 = 62 codes. Both ends are included.
constexpr std::pair<std::uint16_t, std::uint16_t> kLetterRanges[] = {
    {0x824F, 0x8258}, {0x8260, 0x8279}, {0x8281, 0x829A}};

// In the order of the grid rows from kLettersRow on, since DrawGrid finds the row of a label by
// adding its index.
const char* const kRowLabels[] = {"英数字"_sjis, "記号"_sjis, "スペース"_sjis, "一文字消去"_sjis};
const char* const kHelp[] = {"A/B BUTTON = SELECT CHARACTER UP / DOWN", "C/D BUTTON = SELECT CHARACTER LEFT / RIGHT",
                             "START BUTTON = ENTER CHARACTER", nullptr};

// Drawing.
constexpr int kGridX = 30;
constexpr int kGridY = 200;
constexpr int kGridStep = 20;
// The kana rows take y 200 to 380 and the four labels 420 to 480, which leaves a gap before each
// group and before EXIT.
constexpr int kLabelsY = 420;
constexpr int kExitY = 520;
constexpr int kCandidateX = 150;
constexpr int kCandidateY = 130;
constexpr int kCandidateStep = 22;
constexpr int kCandidateColumns = 25;
constexpr int kVisibleRows = 17;
constexpr int kArrowX = 400;
constexpr int kDownArrowY = 514;
constexpr int kUpArrowY = 108;
constexpr std::uint32_t kArrowBlinkFrames = 30;
constexpr int kNameY = 548;
constexpr std::uint32_t kMessageShowFrames = 60;

std::uint16_t CodeOf(const char* text) {
    // The bytes 0x82 0x60 give 0x8260. Without the unsigned casts a char of 0x80 or more could be
    // negative and spoil the upper bits.
    return static_cast<std::uint16_t>((static_cast<unsigned char>(text[0]) << 8) | static_cast<unsigned char>(text[1]));
}

bool IsTrailByte(std::uint16_t code) {
    const std::uint16_t trail = code & 0xFF;
    return trail >= kTrailMin && trail <= kTrailMax && trail != kTrailGap;
}

/// The first kanji of the first cell after this one that has any.
std::uint16_t KanjiEndAfter(int cell) {
    // Cells without kanji are passed over: after よ come two empty cells, so its range ends at the
    // kanji of ら. After わ no cell has any, and the end of the level-1 kanji is used.
    for (int next = cell + 1; next < kKanaRows * kColumns; ++next) {
        if (const char* kanji = kCells[next / kColumns][next % kColumns].kanji)
            return CodeOf(kanji);
    }
    return kLastKanjiEnd;
}

void Append(std::vector<std::uint16_t>& codes, std::uint16_t from, std::uint16_t to) {
    // Both ends are included, and the limit also counts what the list held before the call. From
    // 0x88FC the next code added is 0x8940, as everything between has no valid trail byte. The
    // wider counter cannot wrap even if the range ends at 0xFFFF.
    for (std::uint32_t code = from; code <= to && codes.size() < kMaxCandidates; ++code) {
        if (IsTrailByte(static_cast<std::uint16_t>(code)))
            codes.push_back(static_cast<std::uint16_t>(code));
    }
}

std::string TextOf(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

/// The candidates of every row and cell, once each.
std::string EveryCandidate() {
    // Runs on a worker while the scene goes on, so it may use only constant tables and its own
    // locals, never members of the scene.
    std::vector<std::uint16_t> codes;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const std::vector<std::uint16_t> candidates = test_menu::BuildShopNameCandidates(row, column);
            codes.insert(codes.end(), candidates.begin(), candidates.end());
        }
    }
    // The letters and symbols rows ignore the column and so arrive five times each. Sorting comes
    // first because unique drops only neighbouring duplicates.
    std::ranges::sort(codes);
    const auto [first, last] = std::ranges::unique(codes);
    codes.erase(first, last);
    std::string text;
    for (const std::uint16_t code : codes)
        text += TextOf(code);
    return text;
}

void PrintSmall(int x, int y, const QZ2D::ColorF& color, const std::string& text) {
    FontManager::PrintEx(x, y, color, FontManager::kSmallFont, TextAlign::kLeft, "%s", text.c_str());
}

}  // namespace

namespace test_menu {

bool IsShopNameCell(int row, int column) {
    // The range tests come before the table access, so any row or column may be passed; the rows
    // below the kana give false.
    return row >= 0 && row < kKanaRows && column >= 0 && column < kColumns && kCells[row][column].kana;
}

std::vector<std::uint16_t> BuildShopNameCandidates(int row, int column) {
    std::vector<std::uint16_t> codes;
    if (row == kLettersRow) {
        for (const auto& [from, to] : kLetterRanges)
            Append(codes, from, to);
    } else if (row == kSymbolsRow) {
        Append(codes, kFirstSymbol, kLastSymbol);
    } else if (IsShopNameCell(row, column)) {
        const KanaCell& cell = kCells[row][column];
        // The variants go in before the kanji, so a cell's list opens with the kana itself.
        for (const char* c = cell.variants; c[0] && c[1]; c += 2)
            codes.push_back(CodeOf(c));
        // KanjiEndAfter gives the first code that no longer belongs to the cell, while Append
        // includes its last one, hence the - 1.
        if (cell.kanji)
            Append(codes, CodeOf(cell.kanji), static_cast<std::uint16_t>(KanjiEndAfter(row * kColumns + column) - 1));
    }
    return codes;
}

}  // namespace test_menu

bool CShopNameEditTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("NETWORK OPTIONS");
    SetCaption("SHOP NAME SETTING");
    SetHelpLines(kHelp);
    const auto name = param.As<std::string>();
    m_name = name ? name->substr(0, 2 * kMaxCharacters) : std::string();
    // Drops an odd last byte, so that 7 bytes become 6 and every character is a whole pair.
    m_name.resize(m_name.size() / 2 * 2);
    // The cursor stands just after the name, except that a full name of 12 puts it at 11, on the
    // last character.
    m_textCursor = std::min(static_cast<int>(m_name.size() / 2), kMaxCharacters - 1);
    m_gridRow = m_gridColumn = 0;
    m_candidateRow = m_candidateColumn = m_scrollTop = 0;
    m_candidates = BuildShopNameCandidates(m_gridRow, m_gridColumn);
    m_runner.Start(this, &Page::StateFuncGrid);
    // Each cell shows a few hundred kanji at once: their glyphs are rasterised while the grid shows, so that the frame
    // which moves to a cell only gives them their cells.
    GetBackgroundWorkerPool().Post([] { FontManager::PrepareGlyphs(FontManager::kSmallFont, EveryCandidate()); });
    return true;
}

void CShopNameEditTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    m_runner.Update();
}

void CShopNameEditTestMenuScene::MoveRow(int direction) {
    do {
        // Adding kGridRows keeps the remainder from going negative: up from row 0 gives 14. Empty
        // kana cells are skipped, so down from row 6 in column 3 lands on row 8. The loop ends
        // because the rows below the kana are accepted in any column.
        m_gridRow = (m_gridRow + direction + kGridRows) % kGridRows;
    } while (m_gridRow < kKanaRows && !IsShopNameCell(m_gridRow, m_gridColumn));
}

// Call only on a kana row: on the others no column passes the test and the loop would not end. In
// row 7, right from column 2 skips two empty cells and wraps to column 0.
void CShopNameEditTestMenuScene::MoveColumn(int direction) {
    do {
        m_gridColumn = (m_gridColumn + direction + kColumns) % kColumns;
    } while (!IsShopNameCell(m_gridRow, m_gridColumn));
}

void CShopNameEditTestMenuScene::Write(std::uint16_t code) {
    if (m_textCursor >= kMaxCharacters)
        return;
    // The cursor never stands beyond the end of the name, so that the name ends after the new character.
    m_name.resize(std::min(m_name.size(), static_cast<std::size_t>(2 * m_textCursor)));
    m_name += TextOf(code);
    // Held at the last place, so once 12 characters are written a further one replaces the
    // twelfth.
    m_textCursor = std::min(m_textCursor + 1, kMaxCharacters - 1);
}

void CShopNameEditTestMenuScene::StateFuncGrid() {
    using namespace TestMenuKey;
    const int row = m_gridRow;
    const int column = m_gridColumn;
    if (TestMenuKeyRepeat & KEY_BT_A)
        MoveRow(-1);
    else if (TestMenuKeyRepeat & KEY_BT_B)
        MoveRow(1);
    else if (m_gridRow < kKanaRows && (TestMenuKeyRepeat & KEY_BT_C))
        MoveColumn(-1);
    else if (m_gridRow < kKanaRows && (TestMenuKeyRepeat & KEY_BT_D))
        MoveColumn(1);
    // Done before the execute key is looked at, so that a move and a press in the same frame open
    // the list of the new cell.
    if (row != m_gridRow || column != m_gridColumn)
        m_candidates = BuildShopNameCandidates(m_gridRow, m_gridColumn);
    if (!IsExecuteTriggered())
        return;
    switch (m_gridRow) {
        case kSpaceRow: Write(kIdeographicSpace); break;
        case kDeleteRow:
            // The cursor steps back only when no character stands under it. With 12 characters it
            // is at 11, and the first press just cuts the twelfth; the next moves to 10 and cuts
            // the eleventh.
            if (m_textCursor > 0 && static_cast<int>(m_name.size()) <= 2 * m_textCursor)
                --m_textCursor;
            m_name.resize(std::min(m_name.size(), static_cast<std::size_t>(2 * m_textCursor)));
            break;
        case kExitRow:
            // An empty name is never returned: the notice shows and the grid comes back.
            if (m_name.empty())
                m_runner.ChangeState(&Page::StateFuncMessage);
            else
                Return(framework::SceneValue::Of(m_name));
            break;
        default: m_runner.ChangeState(&Page::StateFuncCandidates); break;
    }
}

void CShopNameEditTestMenuScene::StateFuncCandidates() {
    using namespace TestMenuKey;
    const int count = static_cast<int>(m_candidates.size());
    const auto exists = [&](int row, int column) { return row * kCandidateColumns + column < count; };
    if (TestMenuKeyRepeat & KEY_BT_A) {
        // Stops at the top without wrapping. Rows above are always full, so the column needs no
        // check.
        m_candidateRow = std::max(m_candidateRow - 1, 0);
        m_scrollTop = std::min(m_scrollTop, m_candidateRow);
    } else if ((TestMenuKeyRepeat & KEY_BT_B) && exists(m_candidateRow + 1, m_candidateColumn)) {
        ++m_candidateRow;
        if (m_candidateRow >= m_scrollTop + kVisibleRows)
            ++m_scrollTop;
    } else if (TestMenuKeyRepeat & (KEY_BT_C | KEY_BT_D)) {
        const int direction = TestMenuKeyRepeat & KEY_BT_D ? 1 : -1;
        // Wraps within the row and skips places past the end of the list. The 62 letters leave 12
        // in the last row, so right from column 11 runs through the missing places to column 0.
        // The count of tries bounds the search.
        for (int tries = 0; tries < kCandidateColumns; ++tries) {
            m_candidateColumn = (m_candidateColumn + direction + kCandidateColumns) % kCandidateColumns;
            if (exists(m_candidateRow, m_candidateColumn))
                break;
        }
    }
    if (!IsExecuteTriggered())
        return;
    const int position = m_candidateRow * kCandidateColumns + m_candidateColumn;
    if (position < count)
        Write(m_candidates[static_cast<std::size_t>(position)]);
    // The next list may be shorter, so it has to start from its first entry again.
    m_candidateRow = m_candidateColumn = m_scrollTop = 0;
    m_runner.ChangeState(&Page::StateFuncGrid);
}

void CShopNameEditTestMenuScene::StateFuncMessage() {
    // No keys are read meanwhile, and the grid cursor is still on EXIT afterwards.
    if (m_runner.GetFramesInState() >= kMessageShowFrames)
        m_runner.ChangeState(&Page::StateFuncGrid);
}

void CShopNameEditTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    DrawGrid();
    // The space, delete and exit rows act at once and have no list to show.
    if (m_gridRow < kSpaceRow)
        DrawCandidates();
    DrawName();
    if (m_runner.Is(&Page::StateFuncMessage))
        FontManager::PrintEx(TestMenuLayout::kCentreX, TestMenuLayout::kMessageY, TestMenuColor::kNormal,
                             FontManager::kGrowingFont, TextAlign::kCenter, "%s", "正しく名前を入れてください"_sjis);
}

void CShopNameEditTestMenuScene::DrawGrid() const {
    const auto colorOf = [](bool chosen) -> const QZ2D::ColorF& {
        return chosen ? TestMenuColor::kCursor : TestMenuColor::kNormal;
    };
    for (int row = 0; row < kKanaRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (IsShopNameCell(row, column))
                PrintSmall(kGridX + kGridStep * column, kGridY + kGridStep * row,
                           colorOf(row == m_gridRow && column == m_gridColumn), kCells[row][column].kana);
        }
    }
    for (int label = 0; label < std::ssize(kRowLabels); ++label)
        PrintSmall(kGridX, kLabelsY + kGridStep * label, colorOf(m_gridRow == kLettersRow + label), kRowLabels[label]);
    PrintSmall(kGridX, kExitY, colorOf(m_gridRow == kExitRow), "ＥＸＩＴ"_sjis);
}

void CShopNameEditTestMenuScene::DrawCandidates() const {
    // While the grid has the keys the list is only a preview, and no entry takes the cursor
    // colour.
    const bool choosing = m_runner.Is(&Page::StateFuncCandidates);
    const int count = static_cast<int>(m_candidates.size());
    for (int row = 0; row < kVisibleRows; ++row) {
        for (int column = 0; column < kCandidateColumns; ++column) {
            const int listRow = m_scrollTop + row;
            const int position = listRow * kCandidateColumns + column;
            // Leaves only the column loop; the rows after it stop at their first column in the
            // same way.
            if (position >= count)
                break;
            const bool chosen = choosing && listRow == m_candidateRow && column == m_candidateColumn;
            PrintSmall(kCandidateX + kCandidateStep * column, kCandidateY + kCandidateStep * row,
                       chosen ? TestMenuColor::kCursor : TestMenuColor::kNormal,
                       TextOf(m_candidates[static_cast<std::size_t>(position)]));
        }
    }
    // Shown for frames 0 to 29 of the step and left out for 30 to 59. Anything that must not blink
    // has to be drawn before this.
    if ((m_runner.GetFramesInStep() / kArrowBlinkFrames) % 2 != 0)
        return;
    if ((m_scrollTop + kVisibleRows) * kCandidateColumns < count)
        PrintSmall(kArrowX, kDownArrowY, TestMenuColor::kNormal, "▽"_sjis);
    if (m_scrollTop > 0)
        PrintSmall(kArrowX, kUpArrowY, TestMenuColor::kNormal, "△"_sjis);
}

void CShopNameEditTestMenuScene::DrawName() const {
    for (int position = 0; position < CShopNameEditTestMenuScene::kMaxCharacters; ++position) {
        const QZ2D::ColorF& color = position == m_textCursor ? TestMenuColor::kCursor : TestMenuColor::kNormal;
        const int x = kCandidateX + kCandidateStep * position;
        // Tests the second byte of the pair: position 3 uses bytes 6 and 7 and so needs a size of
        // 8.
        if (static_cast<std::size_t>(2 * position + 1) < m_name.size())
            PrintSmall(x, kNameY, color, m_name.substr(static_cast<std::size_t>(2 * position), 2));
        // Drawn at all 12 places, under written characters too, so the cursor colour shows even
        // where the name has ended.
        PrintSmall(x, kNameY, color, "＿"_sjis);
    }
}
