/*
 * Shows a credit's achievements as pages of plates that slide in and out, then gathers the bulk
 * prizes in one collected window. NextStep is the step machine: setup builds the layers, the prize
 * step handles one plate per call, the page step holds a full page, and the collected steps show
 * and close the last window. m_index links them, running past the last prize by one page so that
 * the final plates can leave. SetPrizes must come before Begin, and UpdateWindow then has to run
 * every frame to read the skip buttons and move the line marks.
 */
#include "scene/result/total/achievement_window.h"

#include <algorithm>
#include <string>

#include "gamedata/text/translations.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "scene/result/total/total_result_sounds.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kPackage = 165;
constexpr QZ2D::Priority kTextPriority = 30;
constexpr QZ2D::Priority kWindowPriority = 31;
constexpr QZ2D::Priority kBackPriority = 32;
// Two pages of plates, so that a new page can come in while the one before it goes out.
constexpr int kWindowCount = 2 * scene::AchievementPrizes::kPageSize;
constexpr int kSmallPage = 2;
constexpr int kWindowHalfHeight = 54;
constexpr int kPageMiddle = 1016;
constexpr int kWindowGap = 3;
constexpr int kLastPageGap = 30;
// The large page's ground is drawn for a full page; a shorter one draws it shorter about its middle and brings the
// heading down, so that neither leaves an empty band.
constexpr float kFullGroundHeight = 740;
constexpr char kGroundClip[] = "ground_usr";
/// Its pivot is its top left, at the top left of the screen.
constexpr char kHeadClip[] = "head_usr";

// The collected window's lines: two columns of a fixed width, ten rows.
constexpr int kColumnWidth = 450;
constexpr int kRowHeight = 42;
constexpr int kHalfRowHeight = 21;
constexpr int kLinesTop = 40;
constexpr int kWidestLine = 380;
constexpr int kMoreLineX = 700;
constexpr float kMarkX = 60;
constexpr float kMarkY = 10;

constexpr const char* kTrophies[] = {"trofi_3", "trofi_2", "trofi_1"};

enum Step { kSetup = 0, kPrize = 1, kPage = 2, kCollected = 3, kCollectedOut = 4, kEnd = 5 };

constexpr char kBack[] = "back0";
constexpr char kCollectedLayer[] = "bulkbase";

const char* PackageName() {
    return GetIfsResourceName(kPackage);
}

// Layers are both added and looked up through this function, so the different spelling of the
// first name does no harm as long as nobody writes the names out by hand.
std::string WindowName(int window) {
    return window == 0 ? "funda0" : "fuda" + std::to_string(window);
}

std::string LineName(int line) {
    return FormatString("prize%02d", line);
}

void PlayFrom(C2DComponent::CLayerComponent* part, const char* label) {
    if (part)
        part->SetFrameLabel(C2DComponent::kRootClip, label, false, true);
}

}  // namespace

int CAchievementComponent::GetLineScale(int width) {
    return width > kWidestLine ? kWidestLine * 100 / width : 100;
}

void CAchievementComponent::SetPrizes(const scene::AchievementPrizes& prizes) {
    m_prizes = prizes.GetPrizes();
    m_bulk = prizes.GetBulk();
    m_index = 0;
}

void CAchievementComponent::Begin() {
    if (!m_prizes.empty())
        Restart();
}

// With fewer prizes than a full page, the page shrinks to their number. It is 0 without prizes,
// and ShowPrizeWindow divides by it, so setup closes before getting there.
int CAchievementComponent::GetPageSize() const {
    return std::min(static_cast<int>(m_prizes.size()), scene::AchievementPrizes::kPageSize);
}

void CAchievementComponent::UpdateWindow() {
    // The press is noted before Update, so a step that runs in this frame already sees it.
    if (HasLayers() && (IOUtility::IsTriggered(IO::Switch::Start) || IOUtility::IsBothFxHeld()))
        m_skip = true;
    Update();
    // Comes after Update, because the marks copy the position and the alpha that the window has in
    // this frame.
    PlaceLineMarks();
}

void CAchievementComponent::NextStep() {
    m_skippable = false;
    switch (m_step) {
        case kSetup:
            if (m_prizes.empty()) {
                m_step = kClosedStep;
                return;
            }
            GraphicUtility::LoadIfs(kPackage);
            AddPrizeWindows();
            m_step = kPrize;
            // Goes straight on to the first plate, as setup has nothing to wait for.
            NextStep();
            break;
        case kPrize: ShowPrizeWindow(); break;
        case kPage:
            // Each prize takes one step to appear, and one more page of steps lets the last plates
            // leave. With 7 prizes and pages of 5, m_index runs from 0 to 11, and 12 moves on to
            // the collected window.
            if (m_index < static_cast<int>(m_prizes.size()) + GetPageSize()) {
                m_skippable = true;
                WaitFrames(m_skip ? 0 : kPageFrames);
                m_step = kPrize;
            } else {
                Clear();
                BuildCollectedWindow();
            }
            break;
        case kCollected:
            m_skippable = true;
            WaitFrames(m_skip ? 1 : kCollectedFrames);
            m_step = kCollectedOut;
            break;
        case kCollectedOut:
            PlayFrom(FindLayer(kCollectedLayer), "out");
            SetTrigger(kCollectedLayer, kRootClip, "out_end");
            m_step = kEnd;
            break;
        default: Close(); break;
    }
}

void CAchievementComponent::AddPrizeWindows() {
    for (int window = 0; window < kWindowCount; ++window) {
        const std::string name = WindowName(window);
        AddLayer(name, PackageName(), "window", kWindowPriority, "in");
        // The plates are held still until ShowPrizeWindow fills and starts them one by one.
        FindLayer(name)->Stop();
        AddFont("tx" + std::to_string(window), kTextPriority,
                {.layer = name, .clip = "tx", .shrink = true, .align = TextAlign::kCentered});
        AddFont("prize0" + std::to_string(window), kTextPriority,
                {.layer = name, .clip = "prize_tx", .shrink = true, .align = TextAlign::kMiddle});
    }
    AddLayer(kBack, PackageName(), GetPageSize() <= kSmallPage ? "base1" : "base2", kBackPriority, "in");
    FitGroundToPage();
    FindLayer(kBack)->Start();
}

void CAchievementComponent::FitGroundToPage() {
    CLayerComponent* back = FindLayer(kBack);
    if (!back || GetPageSize() <= kSmallPage)
        return;
    // Each missing plate takes 108 off the ground, half at the top and half at the bottom. With 3
    // plates on a page of 5 the shift is 2 * 54 = 108, the ground is scaled to (740 - 216) / 740,
    // about 0.71, and the heading moves down by 108.
    const int shift = (scene::AchievementPrizes::kPageSize - GetPageSize()) * kWindowHalfHeight;
    if (QZ2D::CMovieClip* ground = back->GetMovieClip(kGroundClip))
        ground->SetScale(1, (kFullGroundHeight - 2.0f * static_cast<float>(shift)) / kFullGroundHeight);
    if (QZ2D::CMovieClip* head = back->GetMovieClip(kHeadClip))
        head->SetPosition(0, shift);
}

void CAchievementComponent::ShowPrizeWindow() {
    const int n = GetPageSize();
    const int count = static_cast<int>(m_prizes.size());
    const int position = m_index % n;
    // The plates alternate between two sets of n windows: with n = 5, prize 5 uses window 5 while
    // window 0 still shows prize 0, and prize 10 uses window 0 again.
    const int window = m_index % (2 * n);
    if (m_index < count) {
        const AchievementPrize& prize = m_prizes[static_cast<std::size_t>(m_index)];
        const std::string suffix = std::to_string(window);
        FindFont("tx" + suffix)->SetText("[f:12][c:fff][sz:22]" + prize.name);
        FindFont("prize0" + suffix)
            ->SetText("[f:12][c:fff][sz:20]" + scene::AchievementPrizes::FormatPrize(prize, nullptr));
        CLayerComponent* part = FindLayer(WindowName(window));
        if (QZ2D::CLayerBase* layer = part->GetLayer()) {
            layer->AlignToAnchor(QZ2D::Anchor::Start, QZ2D::Anchor::Center);
            // Centres the page on kPageMiddle with plates 108 apart: for n = 5 the positions run
            // from 746 to 1178.
            layer->SetPosition(0, (2 * position - n) * kWindowHalfHeight + kPageMiddle);
            layer->SetFrameLabel("in", false, true);
            // Windows are reused, so the trophy is switched on or off for each prize; a value
            // outside the table hides it.
            const bool trophy = prize.trophy >= 0 && prize.trophy < static_cast<int>(std::size(kTrophies));
            if (trophy)
                layer->SetClipTexture("trofi", kTrophies[prize.trophy]);
            layer->SetClipVisible("trofi", trophy);
        }
        part->Start();
        // One sound for each page, with its first plate.
        if (position == 0)
            CtrlSound::Play(Sound::Bank::System, TotalResultSound::kAchievement);
    }
    const int lastIndex = n + count - 1;
    if (m_index >= n) {
        // The plate that came in n steps ago leaves: with n = 5, step 5 sends out window 0 and
        // step 11 window 6.
        const std::string leaving = WindowName((n + m_index) % (2 * n));
        PlayFrom(FindLayer(leaving), "out");
        // The background leaves with the last plate. The step waits for that plate to stop,
        // because the page step clears all layers next.
        if (m_index == lastIndex) {
            WaitClipStop(leaving, kRootClip);
            PlayFrom(FindLayer(kBack), "out");
            m_skip = false;
            m_step = kPage;
            ++m_index;
            return;
        }
    }
    if (position + 1 == n) {
        // A page that ends on a new plate waits until that plate reaches its loop. If the last
        // prizes ran out earlier, the window at this position has no new plate to wait for, so a
        // fixed gap is used.
        if (count == n || m_index < count)
            SetTrigger(WindowName(window), kRootClip, "loop");
        else
            WaitFrames(kLastPageGap);
        // Drops a press made while the page was being filled, so that it does not skip the page
        // that is about to be held.
        m_skip = false;
        m_step = kPage;
    } else {
        WaitFrames(kWindowGap);
    }
    ++m_index;
}

void CAchievementComponent::BuildCollectedWindow() {
    if (m_bulk.empty()) {
        // The step machine still needs a wait to be called again, so one frame passes before the
        // closing step.
        WaitFrames(1);
        m_step = kEnd;
        return;
    }
    AddLayer(kCollectedLayer, PackageName(), "window_get", kWindowPriority, "in");
    FindLayer(kCollectedLayer)->Start();
    CtrlSound::Play(Sound::Bank::System, TotalResultSound::kAchievement);
    m_bulkLines = 0;
    int blocks = 0;
    const FontPlace line{.layer = kCollectedLayer, .clip = "prize_tx", .align = TextAlign::kLeft};
    for (const AchievementPrize& prize : m_bulk) {
        if (prize.kind == AchievementPrize::Kind::Blocks) {
            blocks += prize.value;
            continue;
        }
        if (prize.kind != AchievementPrize::Kind::TitlePart)
            continue;
        // Titles beyond the room are counted but get no line; the count later decides whether the
        // "more" line appears.
        if (m_bulkLines < kMostLines) {
            const std::string text = scene::AchievementPrizes::FormatPrize(prize, nullptr);
            CFontComponent& font = AddFont(LineName(m_bulkLines), kTextPriority, line, "[f:12][c:fff][sz:20]" + text);
            const int width = font.MeasureText().Width();
            if (width > kWidestLine)
                font.SetTextF("[f:12][c:fff][sz:20][sx:%d]%s", GetLineScale(width), text.c_str());
            // The mark shares its name with the line's font, which is how PlaceLineMarks pairs
            // them.
            AddLayer(LineName(m_bulkLines), PackageName(), "ach_yj", kTextPriority);
        }
        ++m_bulkLines;
    }
    const int shown = std::min(m_bulkLines, kMostLines);
    // Centres a short list: every two missing lines leave out one row, so the top moves down by
    // half a row. With four lines missing it is 2 * 21 + 40 = 82.
    const int top = (kMostLines - shown) / 2 * kHalfRowHeight + kLinesTop;
    for (int k = 0; k < shown; ++k)
        FindFont(LineName(k))
            ->SetOffset(static_cast<float>(k % 2 * kColumnWidth), static_cast<float>(k / 2 * kRowHeight + top));
    // The first free row below the lines, counting a half-filled row as a full one. The "more"
    // line takes it if present and pushes the block total one row down.
    int y = (shown + 1) / 2 * kRowHeight + top;
    if (m_bulkLines > kMostLines) {
        AddFont("tx2", kTextPriority, line, "[f:12][c:fff][sz:20]... and more ...")
            .SetOffset(kMoreLineX, static_cast<float>(y));
        y += kRowHeight;
    }
    if (blocks > 0) {
        FontPlace total = line;
        total.align = TextAlign::kCenter;
        AddFont("blc", kTextPriority, total, FormatString("[f:12][c:fff][sz:20]%d[sz:20] PCB", blocks))
            .SetOffset(0, static_cast<float>(y));
    }
    const FontPlace header{.layer = kCollectedLayer, .clip = "tx", .shrink = true, .align = TextAlign::kCentered};
    // The heading names what the window really lists. A list with neither titles nor blocks skips
    // the holding step and ends after one frame.
    if (m_bulkLines > 0 && blocks > 0)
        AddFont(
            "tx0", kTextPriority, header,
            FormatString(
                gamedata::TranslateText("[f:12][c:ffd170][sz:20]その他下記アピール称号と%sも獲得しました"_sjis).data(),
                "PCB"));
    else if (m_bulkLines > 0)
        AddFont("tx0", kTextPriority, header,
                gamedata::TranslateText("[f:12][c:ffd170][sz:20]その他下記アピール称号も獲得しました"_sjis).data());
    else if (blocks > 0)
        AddFont("tx0", kTextPriority, header,
                FormatString(gamedata::TranslateText("[f:12][c:ffd170][sz:20]その他下記%sも獲得しました"_sjis).data(),
                             "PCB"));
    else {
        WaitFrames(1);
        m_step = kEnd;
        return;
    }
    SetTrigger(kCollectedLayer, kRootClip, "in_end");
    m_step = kCollected;
}

void CAchievementComponent::PlaceLineMarks() {
    CLayerComponent* base = FindLayer(kCollectedLayer);
    const QZ2D::CMovieClip* anchor = base ? base->GetMovieClip("prize_tx") : nullptr;
    if (!anchor)
        return;
    const QZ2D::Point origin = anchor->GetScreenPosition();
    const int alpha = GraphicUtility::GetMovieClipAlphaPercent(anchor);
    // The marks are layers of their own, so they do not move or fade with the window by
    // themselves. Each frame they are set 60 left of and 10 above their line's text, less the
    // anchor's screen position, and take over the anchor's alpha.
    for (int k = 0; k < std::min(m_bulkLines, kMostLines); ++k) {
        CFontComponent* font = FindFont(LineName(k));
        CLayerComponent* mark = FindLayer(LineName(k));
        QZ2D::CLayerBase* layer = mark ? mark->GetLayer() : nullptr;
        if (!font || !layer)
            continue;
        const QZ2D::PointF text{font->GetPosition().x + font->GetOffset().x,
                                font->GetPosition().y + font->GetOffset().y};
        layer->Play(true);
        layer->SetPositionF(text.x - kMarkX - static_cast<float>(origin.x),
                            text.y - kMarkY - static_cast<float>(origin.y));
        layer->SetColorMulPercent(alpha, 1, 1, 1);
    }
}
