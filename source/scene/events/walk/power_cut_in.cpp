/*
 * Deals point cards into a window page by page and counts a total up as they come. Cards wait in
 * PawAdvBonusFudaList until a page is requested; its two states then send the shown page out, deal
 * the next one and wait for it to settle. PawAdvGetPowerCutIn owns the window's layer and the
 * list, and its Update runs the list before it steps the displayed number towards the sum of the
 * cards dealt.
 */
#include "scene/events/walk/power_cut_in.h"

#include <algorithm>
#include <chrono>

#include "assets/sound/sound_control.h"
#include "framework/frame_time.h"
#include "platform/math/approach.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/text/text_types.h"
#include "qz2d/types.h"
#include "scene/events/walk/walk_board.h"
#include "scene/events/walk/walk_squares.h"

namespace PawletAdventure::TotalResult {

namespace {

constexpr double kCardDelay = 0.020;
constexpr double kSlideSeconds = 0.5;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr int kPageSound = 5;
constexpr int kLeaveSound = 6;
constexpr int kLeaveVoice = 2;
constexpr int kMostTotal = 99;
constexpr int kTotalDigits = 2;
constexpr int kLeastCount = 1;
// Indexed by the value of PawAdvGetPowerCutIn::Label, so the order must match that enum.
constexpr std::string_view kLabels[] = {"in", "in_end", "out", "out_end"};

QZ2D::CLayerBase* MakeLayer(std::string_view symbol, QZ2D::Priority priority) {
    const QZ2D::CFileData* package = FindIfsFileData(kProgressPackage);
    return package ? GraphicUtility::CreateLayer(package, symbol, priority, GraphicUtility::kCreateDefault, true)
                   : nullptr;
}

}  // namespace

PawAdvBonusFuda::PawAdvBonusFuda(QZ2D::Priority priority, int value, const std::string& text)
    : m_layer(MakeLayer("bonus_fuda", priority)) {
    if (m_layer) {
        m_layer->SetPlayRate(0);
        m_layer->SetVisible(true);
        m_layer->SetEffectFilter(QZ2D::kSmoothFilter);
    }
    for (CULKazariFontMcOff* label : {&m_name, &m_value}) {
        label->SetupOnClip(m_layer.get(), label == &m_name ? "text_usr" : "num_usr", priority, {}, vem::kWhite, true);
        label->SetAlign(TextAlign::kLeft | TextAlign::kTop);
        label->SetOffset(0, 4.0f);
    }
    m_name.SetTextF("[f:12][sz:22][c:ffffff][ol:4][olc:0a0448]%s", text.c_str());
    // The plus is added by hand, while the minus comes from the number itself: 3 gives +3, 0 gives
    // 0 and -2 gives -2.
    m_value.SetTextF("[f:12][sz:22][c:fff000][ol:4][olc:0a0448]%s%d", value >= 1 ? "+" : "", value);
}

QZ2D::PointF PawAdvBonusFuda::Place(QZ2D::PointF position, const QZ2D::Rect& column, const QZ2D::ColorF& colour) {
    m_name.UpdateFromClip();
    m_value.UpdateFromClip();
    // Without a layer the card takes up no row, and the next one gets the same position.
    if (!m_layer)
        return position;
    m_layer->SetClipRect(column);
    m_name.SetClipRect(column);
    m_value.SetClipRect(column);
    const int offset = m_slide ? m_slide->Evaluate(NowSeconds()) : 0;
    // The slide shifts the layer alone. The returned position keeps its x, so a moving card does
    // not push the cards below it sideways.
    m_layer->SetPositionF(position.x + static_cast<float>(offset), position.y);
    m_layer->SetColorMulPercent(static_cast<int>(colour.a * 100), colour.r, colour.g, colour.b);
    position.y += static_cast<float>(m_layer->GetHeight());
    return position;
}

void PawAdvBonusFuda::Draw() {
    m_name.Draw();
    m_value.Draw();
}

bool PawAdvBonusFuda::IsMoving() const {
    // Compares with the time of the last key, so a card that still waits for its delayed start
    // counts as moving too.
    return m_slide && NowSeconds() < m_slide->GetLast().first;
}

PawAdvBonusFudaList::PawAdvBonusFudaList(QZ2D::CLayerBase* layer, std::string clipPath, QZ2D::Priority priority)
    : m_priority(priority), m_layer(layer), m_clipPath(std::move(clipPath)) {
    if (m_layer)
        m_layer->SetClipVisible(m_clipPath, false);
    m_runner.Start(this, &PawAdvBonusFudaList::StateFuncShowPage);
}

void PawAdvBonusFudaList::EnqueueCard(int kind, int value, std::string text) {
    m_pending.push_back({kind, value, std::move(text)});
}

void PawAdvBonusFudaList::Update() {
    m_runner.Update();
    // Used when the anchor clip is missing: the column is the whole screen, and the colour
    // multiplies the cards by 0.
    QZ2D::Bounds bounds{0, static_cast<float>(kScreenWidth), 0, static_cast<float>(kScreenHeight)};
    QZ2D::ColorF colour{0, 0, 0, 0};
    if (const QZ2D::CMovieClip* anchor = m_layer ? m_layer->GetMovieClip(m_clipPath) : nullptr) {
        bounds = anchor->GetScreenBounds();
        colour = anchor->GetScreenColor();
    }
    const QZ2D::Rect column{static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                            static_cast<int>(bounds.right - bounds.left), static_cast<int>(bounds.bottom - bounds.top)};
    const QZ2D::PointF origin{bounds.left, bounds.top};
    QZ2D::PointF position = origin;
    for (const auto& card : m_shown)
        position = card->Place(position, column, colour);
    // The leaving page starts from the same origin as the new one, so the old and new cards of a
    // row pass each other at the same height.
    position = origin;
    bool moving = false;
    for (const auto& card : m_leaving) {
        position = card->Place(position, column, colour);
        moving = moving || card->IsMoving();
    }
    if (!moving)
        m_leaving.clear();
}

void PawAdvBonusFudaList::Draw() {
    for (const auto& card : m_shown)
        card->Draw();
    for (const auto& card : m_leaving)
        card->Draw();
}

void PawAdvBonusFudaList::StateFuncShowPage() {
    // A request made while a page slides in stays set until the runner is back in this state.
    // Several made in that time turn one page.
    if (!m_showRequest)
        return;
    const double now = NowSeconds();
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        // Each card starts 0.02 s after the one above it: the fifth starts at 0.08 s and is out at
        // 0.58 s.
        const double t = now + kCardDelay * static_cast<double>(i);
        m_shown[i]->Slide(
            Interpolations::MakeCosineInterpolation<double, int>({{t, 0}, {t + kSlideSeconds, -kScreenWidth}}));
    }
    m_leaving = std::move(m_shown);
    // A vector that was moved from has no guaranteed content, and the loop below counts on an
    // empty one.
    m_shown.clear();
    // With nothing pending no card is dealt, so a request then just sends the last page away.
    while (!m_pending.empty() && std::ssize(m_shown) < kPageCards) {
        const Pending entry = std::move(m_pending.front());
        m_pending.pop_front();
        auto card = std::make_unique<PawAdvBonusFuda>(m_priority, entry.value, entry.text);
        const double t = now + kCardDelay * static_cast<double>(m_shown.size());
        card->Slide(Interpolations::MakeSineInterpolation<double, int>({{t, kScreenWidth}, {t + kSlideSeconds, 0}}));
        m_shown.push_back(std::move(card));
        // Counted when the card is dealt, not when it has arrived, so the number climbs while the
        // page slides in.
        m_shownTotal += entry.value;
    }
    m_showRequest = false;
    m_runner.ChangeState(&PawAdvBonusFudaList::StateFuncWaitSlide);
}

void PawAdvBonusFudaList::StateFuncWaitSlide() {
    // Waits for the new page alone. Five leaving cards need 0.58 s but a single new one 0.5 s, so
    // the old page can outlast this state; callers ask HasLeavingCards as well.
    if (std::ranges::none_of(m_shown, [](const auto& card) { return card->IsMoving(); }))
        m_runner.ChangeState(&PawAdvBonusFudaList::StateFuncShowPage);
}

PawAdvGetPowerCutIn::PawAdvGetPowerCutIn(QZ2D::Priority layerPriority, QZ2D::Priority cardPriority)
    : m_layer(MakeLayer("get_power_window", layerPriority)) {
    if (m_layer) {
        m_layer->SetPlayRate(0);
        m_layer->SetVisible(false);
        if (m_layer->GetMovieClip("cutin_usr")) {
            GraphicUtility::SetClipSymbol(m_layer.get(), "cutin_usr", kProgressPackage, "cutin");
            m_layer->SetClipTexture("cutin_usr/food_usr/image_01_usr", "food_0001_02");
            m_layer->SetClipTexture("cutin_usr/food_usr/image_02_usr", "food_0001_01");
            m_layer->SetClipTexture("cutin_usr/food_usr/image_03_usr", "food_0001_01");
        }
    }
    // The list keeps a plain pointer to the layer. m_layer is declared before m_list, so the list
    // is destroyed first.
    m_list = std::make_unique<PawAdvBonusFudaList>(m_layer.get(), "detail_usr/bonus_usr", cardPriority);
    SetNumber(0);
}

void PawAdvGetPowerCutIn::ShowNextPage() {
    if (m_list->HasPendingCards())
        CtrlSound::Play(Sound::Bank::Adventure, kPageSound);
    m_list->RequestNextPage();
}

void PawAdvGetPowerCutIn::SetState(Label label, bool withChildren) {
    const std::string_view name = kLabels[static_cast<int>(label)];
    if (!m_layer || !m_layer->RootClip().HasLabel(name))
        return;
    m_layer->SetPlayRate(1.0f);
    m_layer->SetVisible(true);
    m_layer->SetFrameLabel(name, withChildren, true);
    if (label == Label::Out) {
        CtrlSound::Play(Sound::Bank::Adventure, kLeaveSound);
        CtrlSound::Play(Sound::Bank::AdventureNavigator, kLeaveVoice);
    }
}

bool PawAdvGetPowerCutIn::IsPast(Label label) const {
    // A missing layer counts as past each label, or a caller that waits for the window to leave
    // would wait forever.
    return !m_layer || m_layer->IsPastLabel(kLabels[static_cast<int>(label)]);
}

void PawAdvGetPowerCutIn::SetDisplayedTotal(int total) {
    // Stored unclamped: 120 is shown as 99 but kept as 120, so that it can still become equal to
    // the list's total.
    m_displayedTotal = total;
    SetNumber(total);
}

void PawAdvGetPowerCutIn::Update() {
    m_list->Update();
    const int target = m_list->GetShownTotal();
    if (m_displayedTotal != target)
        SetDisplayedTotal(StepCutInTotal(
            m_displayedTotal, target,
            std::chrono::duration_cast<std::chrono::nanoseconds>(framework::GetDisplayFramePeriod()).count()));
}

int StepCutInTotal(int shown, int target, std::int64_t frameNanoseconds) {
    return platform::StepTowards(shown, target, frameNanoseconds, kLeastCount);
}

void PawAdvGetPowerCutIn::Draw() {
    m_list->Draw();
}

void PawAdvGetPowerCutIn::SetNumber(int value) {
    if (!m_layer)
        return;
    PawAdvNumUnits::SetDigits(m_layer.get(), "detail_usr/num_usr", std::clamp(value, 0, kMostTotal), kTotalDigits);
}

}  // namespace PawletAdventure::TotalResult
