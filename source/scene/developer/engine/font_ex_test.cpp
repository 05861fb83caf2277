/*
 * Shows samples of the static font set while buttons are held, and its texture usage in every
 * frame that finds the set created. Init borrows the set and resets the page's state, Update turns
 * knob movement into the number of card rows, and Draw checks the set once before handing over to
 * the helpers. Each button is tested by itself, so several samples can lie over one another.
 * PrepareSamples works on the same set without a page object, and Term gives back the taller
 * texture but leaves the set alone.
 */
#include "scene/developer/engine/font_ex_test.h"

#include <algorithm>
#include <array>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/appeal_cards.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/text/font_ex.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

using IOUtility::Switch;

constexpr int kStartRows = 2;
constexpr int kCardColumns = 4;
constexpr int kCardLines = 2;
constexpr float kCardWidth = 540;
constexpr int kCardLineHeight = 48;
constexpr int kRotationPerStep = 3;
constexpr int kUsageX = 10;
constexpr int kUsageY = 1000;
constexpr int kCreditX = 100;
constexpr int kCreditTop = 100;
constexpr int kCreditStep = 200;
constexpr QZ2D::Priority kChipTexturePriority = developer::kPageTextPriority;

constexpr const char* kStartBuffer = "[f:1]";
// The %d takes the turning angle in degrees; the finished string goes in front of each card text.
constexpr const char* kCardStyle = "[sz:24][rz:%d][b:0][c:FF0000,0000FF,FFFFFF][f:0][dsc:66ffffff][ds:3][ol:4][olc:FF]";
constexpr const char* kCreditFormat = "[sz:22][ds:2][dsc:33333333:CC333333]%s\n[sz:16]%s\n[sz:12]%s";
constexpr const char* kUsageFormat =
    "テクスチャ使用率%2.2f%%\nTENKEY 0:テクスチャクリア\nKEY 1:テクスチャ表示\nKEY 2:アピカ\nKEY 3:いろいろ\nKEY "
    "L:チェックイン\nKEY R:コンシューム"_sjis;

/// Every tag of the markup once: sizes, positions, plain and gradient colours, outlines, the shadow, spacing,
/// stretching and turning.
constexpr const char* kMarkupSample =
    "[sz:40]文字の大きさ[sz:24]も[sz:56]自由自在[/sz][/sz][/sz][br:16]"
    "[sz:28][c:FF3030]赤[/c][c:30C030]緑[/c][c:3060FF]青[/c]、[c:FFFFFF,FF8000]上から下へ[/c]の色[br:16]"
    "[sz:28][ol:4][olc:203080]縁取り[/olc][/ol]と[ds:4,4][dsc:80000000]影[/dsc][/ds]を付けて[br:16]"
    "[sz:28][c:FFD000][ol:3][olc:600000]一[/olc][olc:006000]文[/olc][olc:000060]字[/olc][/ol][/c]ずつ変えても[br:16]"
    "[sz:28][p:12]字間を空け[/p]、[sx:160]横に伸ばし[/sx]、[sy:160]縦に伸ばし[/sy]、[rz:20]傾けて[/rz][br:16]"
    "[sz:24]ここで[pos:600,300][c:80FFFF]好きな所[/c][pos:0,340]へ跳べます。"_sjis;

constexpr const char* kNoticeText =
    "[olc:2][ol:0][ds:2][dsc:44000000][sz:21][sz:32]※ご注意※[br:12][sz:20]画面の下部に残高が表示されている間は[br:"
    "4]Vorlixを使用できますので[br:4][c:FFFFFF00]ゲーム機を離れる前に、必ずゲームを終了して[br:4]orbinet "
    "passをお持ち帰りください。[br:4][br:4][sz:21][c:FFFFFFFF]スタートボタンを押してください。"_sjis;
constexpr const char* kReceiptText =
    "[olc:2][ol:0][ds:2][dsc:44000000][sz:21]Vorlixを使用しました。[br:32][sz:21][c:FFFFFFFF][ol:0]　　使用   "
    "[c:EEFFEE,00DD33][f:4][sx:140][sz:36]123456[f:0][sz:24][sx:120]P[sx:100][br:15][sz:21][c:FFFFFFFF][ol:0]　　残高 "
    "  [c:EEFFEE,00DD33][f:4][sx:140][sz:36]123456[f:0][sz:24][sx:120]P[sx:100][br:32][sz:21][c:FFFFFFFF]スタートボタ"
    "ンを押してください。"_sjis;

/// The music and what of it the credits show: musics of the data set with a Japanese title and three credits.
enum class Credit { Title, Illustrator, Effector };
struct CreditSample {
    int music;
    Credit credit;
};
// Title and illustrator are looked up through functions, the effector directly in the entry; all
// of them use the chart index below.
constexpr std::array<CreditSample, 4> kCreditSamples = {
    {{118, Credit::Title}, {90, Credit::Illustrator}, {305, Credit::Illustrator}, {431, Credit::Effector}}};
constexpr int kNoviceChart = 0;

bool IsCountHeld(Switch id) {
    return IO::GetSwitchCount(id) != 0;
}

// Returns an empty string for a music that is not found, so the caller can format the result
// without a test.
std::string CreditText(const CreditSample& sample) {
    const MusicInfoEntry* music = FindMusic(sample.music);
    if (!music)
        return {};
    switch (sample.credit) {
        case Credit::Title: return GetChartTitle(*music, kNoviceChart, true);
        case Credit::Illustrator: return GetChartIllustrator(*music, kNoviceChart);
        case Credit::Effector: return music->effected_by[kNoviceChart];
    }
    return {};
}

}  // namespace

// Does nothing until the set is created. Card texts and music credits are not among the strings
// prepared here; they depend on the game data.
void FontExTest::PrepareSamples() {
    FontSet& font = FontEx::GetStaticFontSet();
    if (!font.IsCreated())
        return;
    for (const char* text : {kMarkupSample, kNoticeText, kReceiptText})
        font.PrepareGlyphs(text);
    font.PrepareTallerTexture();
}

// The font pointer is borrowed, not owned. Clearing the chip texture makes the next
// DrawChipTexture wrap whatever texture the set has by then.
void FontExTest::Init() {
    m_rotationStep = 0;
    m_buffer = kStartBuffer;
    m_font = &FontEx::GetStaticFontSet();
    m_rowCount = kStartRows;
    m_chipTexture = nullptr;
}

// The pointer is null if Init never ran, in which case there is nothing to drop.
void FontExTest::Term() {
    if (m_font)
        m_font->DropTallerTexture();
}

bool FontExTest::Update() {
    // Both knobs add to the same count, which stops at zero: 2 rows with a turn of -3 give 0, and
    // no cards are drawn. There is no upper stop, since positions without a card are drawn as
    // empty texts.
    m_rowCount =
        std::max(0, m_rowCount + IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left));
    if (IOUtility::IsTenKeyTriggered(0))
        FontEx::ReloadPictureGlyphs();
    return developer::IsBackCombination();
}

std::string FontExTest::FormatUsage() const {
    // The set's figure counts hundredths of a percent here: 4256 is printed as 42.56%. Without a
    // set it is 0.
    const int usage = m_font ? m_font->GetTextureUsagePercent() : 0;
    return FormatString(kUsageFormat, usage * 0.01);
}

void FontExTest::DrawChipTexture() {
    // The set's texture gives way to a taller one as its shelves fill.
    gfx::TexturePtr chips = m_font ? m_font->GetChipTexture() : nullptr;
    // The wrapper is made anew only when the set hands out a different texture, not in every
    // frame. The comparison has to come before the move, which empties the pointer. If the set
    // returns none, the previous wrapper stays and is still drawn.
    if (chips && (!m_chipTexture || m_chipTexture->GetTexture() != chips))
        m_chipTexture = std::make_shared<VemTextureEx>(std::move(chips));
    if (m_chipTexture)
        QZ2D::DrawSpriteFromBitmapInfo(m_chipTexture->GetBitmapInfo(), 0, 0, 1, kChipTexturePriority);
}

// Draws every text on a line of its own, eight for each card, so the two starting rows give 16
// lines at y 0 to 720. Relies on Draw having checked the font, as does DrawMarkupSample.
void FontExTest::DrawAppealCards() {
    m_buffer = FormatString(kCardStyle, m_rotationStep * kRotationPerStep);
    int drawn = 0;
    for (int position = 0; position < m_rowCount; ++position) {
        const AppealCardInfo* card = GetAppealCardByIndex(position);
        for (int line = 0; line < kCardLines; ++line) {
            for (int column = 0; column < kCardColumns; ++column) {
                const std::string text = m_buffer + (card ? card->messages[line * kCardColumns + column] : "");
                const float width = static_cast<float>(m_font->Measure(text).Width());
                qz2d::TextOptions options;
                // Squeezes a wide text to 540 and leaves a narrower one as it is: 720 gives a
                // scale of 0.75. The width is measured with the style in front, so the size tag
                // counts. A text of width 0 takes the second branch and is never a divisor.
                options.scaleX = width > kCardWidth ? kCardWidth / width : 1.0f;
                // The line counter also advances for empty texts, so a missing card leaves a gap
                // of eight lines instead of moving the later ones up.
                m_font->DrawText(0, static_cast<float>(kCardLineHeight * drawn++), developer::kPageTextPriority, text,
                                 options);
            }
        }
    }
}

void FontExTest::DrawMarkupSample() {
    // The sample places parts of itself with position tags, so its bounds need not begin at 0.
    // Drawing at the negated corner moves them to the page's origin: a left edge of -5 is drawn
    // from x = 5.
    const qz2d::TextBounds bounds = m_font->Measure(kMarkupSample);
    if (!bounds.IsEmpty())
        developer::DrawPageText(-bounds.left, -bounds.top, kMarkupSample);
}

// Prints each credit three times, at sizes 22, 16 and 12, for comparison. The samples start at y
// 100, 300, 500 and 700; one without a text still takes its step.
void FontExTest::DrawMusicCredits() {
    int y = kCreditTop;
    for (const CreditSample& sample : kCreditSamples) {
        const std::string text = CreditText(sample);
        developer::DrawPageText(kCreditX, y,
                                FormatString(kCreditFormat, text.c_str(), text.c_str(), text.c_str()).c_str());
        y += kCreditStep;
    }
}

void FontExTest::Draw() {
    // The helpers below use the font without testing it again, so this test has to stay ahead of
    // them.
    if (!m_font || !m_font->IsCreated())
        return;
    if (IOUtility::IsHeld(Switch::BtA))
        DrawChipTexture();
    if (IOUtility::IsHeld(Switch::BtB))
        DrawAppealCards();
    if (IsCountHeld(Switch::BtC))
        DrawMarkupSample();
    if (IsCountHeld(Switch::BtD))
        DrawMusicCredits();
    if (IsCountHeld(Switch::FxL))
        developer::DrawPageText(0, 0, kNoticeText);
    if (IsCountHeld(Switch::FxR))
        developer::DrawPageText(0, 0, kReceiptText);
    developer::DrawPageText(kUsageX, kUsageY, FormatUsage().c_str());
}

}  // namespace DustmereTest
