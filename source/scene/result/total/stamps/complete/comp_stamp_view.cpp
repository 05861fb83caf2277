/*
 * Shows one stamp sheet by driving named clips of a single shared layer. CompStampView creates the
 * layer and hands it, with a clip path, to the squares, the goal and the gauges, which look their
 * clip up again when they need it. SetProgress changes the digits at once but only sets targets
 * for the gauges, so Update has to run once a frame for them to move. The layer's play rate stays
 * at zero from construction until PlayPhase starts a label.
 */
#include "scene/result/total/stamps/complete/comp_stamp_view.h"

#include <algorithm>
#include <cmath>

#include "assets/pictures/jacket_loader.h"
#include "platform/frame_pacer.h"
#include "platform/text/format.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace CompStamp {
namespace {

constexpr int kPackage = 91;
constexpr int kStampSound = 126;
constexpr int kInSound = 55;
constexpr int kOutSound = 93;
constexpr int kLongGaugeSteps = 9;
constexpr int kSmallJacketWidth = 108;
constexpr int kNormalJacketWidth = 300;
constexpr float kDimDigitAlpha = 0.15f;
// At 60 frames per second a frame lasts about 16.7 million ns, so a gauge covers about 6.7% of its
// remaining distance in a frame; at 120 it covers about 3.3%.
constexpr float kEasePerNanosecond = 4e-9f;
constexpr float kNanosecondsPerSecond = 1e9f;
// Indexed by the value of Phase, so the order has to match that enum.
constexpr const char* kPhaseLabels[] = {"in", "in_end", "out", "out_end"};
constexpr const char* kStateLabels[] = {"off", "on", "loop"};

// A phase outside the table gives an empty label, which PlayPhase refuses.
std::string_view GetPhaseLabel(Phase phase) {
    const auto index = static_cast<std::size_t>(phase);
    return index < std::size(kPhaseLabels) ? kPhaseLabels[index] : "";
}

// The returned pointer owns the layer and frees it through LayerDestroyer. It is empty if the
// layer could not be created, and the view then stays without parts.
SharedLayer CreateSheetLayer(const SheetDef& sheet, QZ2D::Priority priority) {
    QZ2D::CLayerBase* layer = GraphicUtility::CreateLayerById(kPackage, sheet.compo, priority);
    if (!layer)
        return {};
    return SharedLayer(layer, QZ2D::LayerDestroyer{});
}

}  // namespace

CompStampSquareView::CompStampSquareView(SharedLayer layer, std::string clip)
    : m_layer(std::move(layer)), m_clip(std::move(clip)) {}

void CompStampSquareView::SetMusic(int musicId, int chart) {
    QZ2D::CMovieClip* square = GetClip();
    QZ2D::CMovieClip* jacket = square ? square->GetChild("jk_usr") : nullptr;
    if (!jacket)
        return;
    // The clip's own width picks the picture size: 108 takes Small, 300 takes Normal and anything
    // else takes Big.
    const int width = jacket->GetWidth();
    const assets::JacketSize size = width == kSmallJacketWidth    ? assets::JacketSize::Small
                                    : width == kNormalJacketWidth ? assets::JacketSize::Normal
                                                                  : assets::JacketSize::Big;
    // The member keeps hold of the jacket whose bitmap the clip shows. Without a jacket the clip
    // keeps its present bitmap but is still made visible.
    m_jacket = CIndividualJacketLoader::GetInstance().GetJacket(musicId, chart, size);
    if (m_jacket)
        jacket->SetBitmapInfo(m_jacket->GetBitmapInfo());
    jacket->SetVisible(true);
}

bool CompStampSquareView::HasLabel(std::string_view label) const {
    const QZ2D::CMovieClip* square = GetClip();
    return square && square->HasLabel(label);
}

void CompStampSquareView::PlayLabel(std::string_view label) {
    if (QZ2D::CMovieClip* square = GetClip(); square && square->HasLabel(label))
        square->SetFrameLabel(label, false, true);
}

void CompStampSquareView::SetState(State state) {
    const std::string_view label = kStateLabels[static_cast<std::size_t>(state)];
    // Leaving here also skips the sound, so a square without the label stays silent.
    if (!HasLabel(label))
        return;
    if (state == State::On)
        CtrlSound::Play(Sound::Bank::System, kStampSound);
    PlayLabel(label);
}

void CompStampSquareView::Hide() {
    m_layer->SetClipVisible(m_clip, false);
}

CompStampGaugeView::CompStampGaugeView(SharedLayer layer, std::string clip, int steps)
    : m_layer(std::move(layer)), m_clip(std::move(clip)), m_steps(steps) {
    QZ2D::CMovieClip* gauge = m_layer->GetMovieClip(m_clip);
    if (!gauge)
        return;
    // The symbol is set before the labels are looked up, so that the cached frames belong to it. A
    // segment of 9 steps has its own symbol; other counts use the one for 7.
    gauge->SetSymbol(m_steps == kLongGaugeSteps ? "cs_gauge_9_xrgs3" : "cs_gauge_7_xrgs3");
    // Both ends count: 7 steps look up clear_00 to clear_07. A missing label is stored as frame 0.
    for (int filled = 0; filled <= m_steps; ++filled)
        m_frames[filled] = static_cast<float>(gauge->FindLabelFrame(FormatString("clear_%02d", filled)).value_or(0));
}

float CompStampGaugeView::GetFrameOf(int filled) const {
    const auto frame = m_frames.find(filled);
    return frame != m_frames.end() ? frame->second : 0.0f;
}

// Only stores values; the clip changes at the next Update. With immediately set, current and
// target are equal, so that Update shows the target without easing.
void CompStampGaugeView::SetTarget(float frame, bool immediately) {
    m_target = frame;
    if (immediately)
        m_current = frame;
}

void CompStampGaugeView::Update() {
    QZ2D::CMovieClip* gauge = m_layer->GetMovieClip(m_clip);
    if (!gauge)
        return;
    const float distance = m_target - m_current;
    const float scale = std::max({1.0f, std::abs(m_target), std::abs(m_current)});
    if (std::abs(distance) <= std::numeric_limits<float>::epsilon() * scale) {
        gauge->SetFrame(static_cast<std::uint32_t>(m_target), false, true);
        return;
    }
    // The lower bound of 1 avoids a division by zero when the refresh rate reads as 0.
    const float frameNs =
        kNanosecondsPerSecond / static_cast<float>(std::max(GetDisplayRefreshRate().FramesPerSecond(), 1));
    const float step = distance * frameNs * kEasePerNanosecond;
    // The clamp stops an overshoot at very low rates: at 2 frames per second the step would be
    // twice the distance.
    m_current = distance > 0 ? std::min(m_current + step, m_target) : std::max(m_current + step, m_target);
    gauge->SetFrame(static_cast<std::uint32_t>(m_current), false, true);
}

CompStampView::CompStampView(const SheetDef& sheet, QZ2D::Priority priority)
    : m_layer(CreateSheetLayer(sheet, priority)) {
    if (!m_layer)
        return;
    m_layer->SetEffectFilter(QZ2D::kSmoothFilter);
    m_layer->SetPlayRate(0.0f);
    m_layer->SetVisible(true);
    for (std::size_t track = 0; track < sheet.requirements.size(); ++track)
        m_squares.push_back(std::make_shared<CompStampSquareView>(
            m_layer, FormatString("track_%02d_usr", static_cast<int>(track) + 1)));
    m_goal = std::make_shared<CompStampSquareView>(m_layer, "goal_usr");
    int previous = 0;
    for (std::size_t reward = 0; reward < sheet.rewards.size(); ++reward) {
        // The needStamp values are totals, so a segment is the difference to the reward before it:
        // 7 and 16 give gauges of 7 and 9 steps. This needs the rewards in rising order.
        const int count = sheet.rewards[reward].needStamp;
        m_gauges.push_back(std::make_shared<CompStampGaugeView>(
            m_layer, FormatString("progress_usr/gauge%d_usr", static_cast<int>(reward) + 1), count - previous));
        previous = count;
    }
}

void CompStampView::Update() {
    for (const auto& gauge : m_gauges)
        gauge->Update();
}

void CompStampView::SetVisible(bool visible) {
    if (m_layer)
        m_layer->SetVisible(visible);
}

bool CompStampView::IsVisible() const {
    return m_layer && m_layer->IsShown();
}

void CompStampView::SetProgress(int cleared, bool immediately) {
    if (!m_layer)
        return;
    const std::array<VEM_BITMAP_INFO, 10> digits = GraphicUtility::GetDigitBitmapInfos("num_cs_xrgs3_%d");
    for (const int place : {1, 10}) {
        QZ2D::CMovieClip* digit = m_layer->GetMovieClip(FormatString("progress_usr/num_usr/num_%02d_usr", place));
        if (!digit)
            continue;
        // A place larger than the count is a leading zero and is dimmed. A count of 7 shows a dim
        // 0 and a bright 7; 12 shows both digits bright; 0 dims both.
        const bool dim = place > cleared;
        digit->SetBitmapInfo(digits[dim ? 0 : static_cast<std::size_t>(cleared / place % 10)]);
        digit->SetColor(dim ? kDimDigitAlpha : 1.0f, 1, 1, 1);
    }
    // The count is poured through the gauges in order: 10 clears over segments of 7 and 9 fill 7
    // and then 3. Gauges after the count runs out keep the target they had.
    int remaining = cleared;
    for (const auto& gauge : m_gauges) {
        if (remaining <= 0)
            break;
        gauge->SetTarget(gauge->GetFrameOf(std::min(gauge->GetSteps(), remaining)), immediately);
        remaining -= gauge->GetSteps();
    }
}

std::shared_ptr<CompStampSquareView> CompStampView::GetSquare(int index) const {
    return index >= 0 && index < std::ssize(m_squares) ? m_squares[static_cast<std::size_t>(index)] : nullptr;
}

void CompStampView::PlayPhase(Phase phase, bool variant) {
    const std::string_view label = GetPhaseLabel(phase);
    // A missing label leaves the layer as it was and plays no sound.
    if (!m_layer || label.empty() || !m_layer->RootClip().HasLabel(label))
        return;
    if (phase == Phase::In)
        CtrlSound::Play(Sound::Bank::System, kInSound);
    else if (phase == Phase::Out)
        CtrlSound::Play(Sound::Bank::System, kOutSound);
    // Undoes the zero rate from the constructor; without it the label would not advance.
    m_layer->SetPlayRate(1.0f);
    m_layer->SetVisible(true);
    m_layer->SetFrameLabel(label, variant, true);
}

bool CompStampView::IsAtPhase(Phase phase, int offset) const {
    return m_layer && m_layer->IsAtLabel(GetPhaseLabel(phase), offset);
}

bool CompStampView::IsBetweenPhases(Phase first, Phase second) const {
    if (!m_layer)
        return false;
    // Sorting by enum value lets callers pass the two phases in either order.
    const std::string_view a = GetPhaseLabel(std::min(first, second));
    const std::string_view b = GetPhaseLabel(std::max(first, second));
    return m_layer->IsBetweenLabels(a, b);
}

}  // namespace CompStamp
