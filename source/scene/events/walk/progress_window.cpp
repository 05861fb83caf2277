/*
 * Runs the walk's screen as two layers that open and close together, with the squares, character,
 * speech, titles and numbers bound by path to clips of the first one. MoveSquares starts one step
 * and leaves a test in m_motionDone. Update runs that test once a frame and drops it when it
 * passes, and IsMoving reports whether one is still held. The scene therefore has to keep calling
 * Update after a step, or the step never ends. BuildBackgrounds has to come before a step for the
 * backgrounds to scroll with the row.
 */
#include "scene/events/walk/progress_window.h"

#include <algorithm>

#include "assets/sound/sound_control.h"
#include "platform/config.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"

namespace PawletAdventure::TotalResult {

namespace {

constexpr int kFramePackage = 392;
constexpr unsigned kDrawGroup = 2;
constexpr std::string_view kList = "masu_list_usr";
// Indexed by PawAdvProgressWindow::Label, so the order has to match the enum: Label::Out is 2 and
// gives "out".
constexpr std::string_view kLabels[] = {"in", "in_end", "out", "out_end"};
// A number in the Adventure bank, while kCloseSound is one in the System bank.
constexpr int kOpenSound = 0;
constexpr int kCloseSound = 148;
constexpr int kQxrQuickFrames = 4;
constexpr int kQuickFrames = 2;
// Added once for a whole step, unlike the two Quick counts, which are added at each Update.
constexpr int kFastFrames = 19;

// Returns null when the package is not found, so users of the layer test it first. A new layer
// stays stopped and hidden until PlayWindow starts it.
QZ2D::LayerPtr MakeLayer(int package, std::string_view symbol, QZ2D::Priority priority) {
    const QZ2D::CFileData* file = FindIfsFileData(package);
    QZ2D::LayerPtr layer(
        file ? GraphicUtility::CreateLayer(file, symbol, priority, GraphicUtility::kCreateDefault, false) : nullptr);
    if (layer) {
        layer->SetPlayRate(0);
        layer->SetVisible(false);
        layer->SetDrawFlagsB(kDrawGroup);
    }
    return layer;
}

std::string ListClip(std::string_view child) {
    return std::string(kList) + "/" + std::string(child);
}

}  // namespace

PawAdvCharacterMessage::PawAdvCharacterMessage(QZ2D::CLayerBase* layer, std::string clipPath,
                                               QZ2D::Priority textPriority)
    : m_layer(layer), m_clipPath(std::move(clipPath)) {
    m_text.SetupOnClip(layer, m_clipPath + "/text_usr", textPriority, {}, vem::kWhite, true);
    m_text.SetOffset(-3.0f, -5.0f);
    m_text.SetVisible(false);
    if (QZ2D::CMovieClip* clip = GetClip())
        clip->SetFrameLabel("out_end", false, false);
}

// Looked up at each call, because a lent clip must not be kept beyond the frame.
QZ2D::CMovieClip* PawAdvCharacterMessage::GetClip() const {
    return m_layer ? m_layer->GetMovieClip(m_clipPath) : nullptr;
}

// The message, the overview and the backgrounds keep the bare layer pointer. m_layer is declared
// before them and so is destroyed after them; a new member that uses the layer belongs below it
// too.
PawAdvProgressWindow::PawAdvProgressWindow(QZ2D::Priority layerPriority, QZ2D::Priority framePriority,
                                           QZ2D::Priority messagePriority, bool infinity)
    : m_layer(MakeLayer(kProgressPackage, "progress_all", layerPriority)),
      m_frameLayer(MakeLayer(kFramePackage, "frame_total_result", framePriority)),
      m_numUnits(m_layer.get(), "num_unit_usr", infinity) {
    if (m_layer) {
        // The row gets its symbol first, since the message, the character and the squares are
        // looked up by paths inside this clip.
        GraphicUtility::SetClipSymbol(m_layer.get(), kList, kProgressPackage, "masu_unit_list");
        m_layer->SetVisibleOfClipsNamed("bg_back_usr", false);
        m_layer->SetVisibleOfClipsNamed("bg_front_usr", false);
    }
    m_message = std::make_unique<PawAdvCharacterMessage>(m_layer.get(), ListClip("message_usr"), messagePriority);
    for (CULKazariFontMcOff* text : {&m_titleSub, &m_title}) {
        text->SetupOnClip(m_layer.get(), text == &m_title ? "map_title_usr" : "map_title_sub_usr/text_usr",
                          layerPriority, {}, vem::kWhite, true);
        text->SetOffset(0, -1.0f);
    }
    m_numUnits.SetMoves(0);
    m_numUnits.SetNumerator(0);
    m_numUnits.SetDenominator(0);
    m_character = std::make_unique<PawletAdventureCharacter>(m_layer.get(), ListClip("chara_usr"));
    // Unit 0 takes the clip numbered 7 and the others take their own number, so kCurrentUnit is
    // unit_02_usr.
    for (int unit = 0; unit < kUnits; ++unit)
        m_units[unit] = std::make_unique<PawAdvMasu>(
            m_layer.get(), ListClip(FormatString("unit_%02d_usr", unit == 0 ? kUnits : unit)));
    m_mapInfo = std::make_unique<PawAdvMapInfoImpl>(m_layer.get(), "map_info_usr", framePriority, messagePriority);
}

// Only the main layer is asked whether it has the label; without it neither layer changes and no
// sound plays. InEnd and OutEnd are silent.
void PawAdvProgressWindow::PlayWindow(Label label) {
    const std::string_view name = kLabels[static_cast<int>(label)];
    if (!m_layer || !m_layer->RootClip().HasLabel(name))
        return;
    for (QZ2D::CLayerBase* layer : {m_layer.get(), m_frameLayer.get()}) {
        if (!layer)
            continue;
        layer->SetPlayRate(1.0f);
        layer->SetVisible(true);
        layer->SetFrameLabel(name, false, true);
    }
    if (label == Label::In)
        CtrlSound::Play(Sound::Bank::Adventure, kOpenSound);
    else if (label == Label::Out)
        CtrlSound::Play(Sound::Bank::System, kCloseSound);
}

// True without a layer, so that a caller waiting for the window to open or close is not held for
// ever.
bool PawAdvProgressWindow::IsWindowPast(Label label) const {
    return !m_layer || m_layer->IsPastLabel(kLabels[static_cast<int>(label)]);
}

// Replaces both backgrounds, so pointers taken earlier from GetBackBackground or
// GetFrontBackground are no longer valid.
void PawAdvProgressWindow::BuildBackgrounds(int worldId) {
    if (!m_layer)
        return;
    m_layer->SetVisibleOfClipsNamed("bg_back_usr", true);
    m_layer->SetVisibleOfClipsNamed("bg_front_usr", true);
    const PawAdvBackgroundSet set = GetPawAdvBackgroundSet(worldId);
    m_back = std::make_unique<PawAdvBackground>(m_layer.get(), ListClip("bg_back_usr"), set.package, set.back);
    m_front = std::make_unique<PawAdvBackground>(m_layer.get(), ListClip("bg_front_usr"), set.package, set.front);
}

QZ2D::CMovieClip* PawAdvProgressWindow::GetList() const {
    return m_layer ? m_layer->GetMovieClip(kList) : nullptr;
}

// A new call replaces the test of a step still under way. Quick and Fast both use the shorter
// background slide.
void PawAdvProgressWindow::MoveSquares(Speed speed) {
    for (PawAdvBackground* background : {m_back.get(), m_front.get()}) {
        if (background)
            background->Advance(speed != Speed::Normal);
    }
    QZ2D::CMovieClip* list = GetList();
    if (!list) {
        // Even with no row the step counts as moving until the next Update, as it does at Fast
        // speed.
        m_motionDone = [] { return true; };
        return;
    }
    // A clip that the layer lends lasts for the frame only, so the later tests look the list up again.
    const std::uint32_t move = list->GetLabelFrame("move");
    const std::uint32_t end = list->GetLabelFrame("move_end");
    switch (speed) {
        case Speed::Normal:
            list->SetFrameLabel("move", false, true);
            if (m_character->IsPastLabel(CharacterAnimation::WarpOut, 0))
                m_character->PlayAnimation(CharacterAnimation::Move);
            // The row plays on from "move" by itself, and the step is over once it stands on a
            // frame before that label.
            m_motionDone = [this, move] {
                const QZ2D::CMovieClip* clip = GetList();
                return !clip || clip->GetCurrentFrame() < move;
            };
            break;
        case Speed::Quick: {
            list->SetFrameLabel("move", false, true);
            if (!m_character->IsPastLabel(CharacterAnimation::WarpOut, 0))
                m_character->PlayAnimation(CharacterAnimation::WarpOut);
            const int frames = IsAppModeQXR() ? kQxrQuickFrames : kQuickFrames;
            // This test also drives the row, so it must run just once a frame. With 2 frames, a
            // row at move + 3 goes to move + 5; the limit keeps it from jumping beyond "move_end".
            m_motionDone = [this, move, end, frames] {
                QZ2D::CMovieClip* clip = GetList();
                if (!clip)
                    return true;
                clip->SetFrame(std::min(end, clip->GetCurrentFrame() + frames), false, true);
                return clip->GetCurrentFrame() < move;
            };
            break;
        }
        case Speed::Fast:
            // Counts from the frame where the row stands, not from "move": frame 10 becomes 29
            // unless "move_end" comes earlier.
            list->SetFrame(std::min(end, list->GetCurrentFrame() + kFastFrames), false, false);
            m_motionDone = [] { return true; };
            break;
    }
}

void PawAdvProgressWindow::Update() {
    m_titleSub.UpdateFromClip();
    m_title.UpdateFromClip();
    m_mapInfo->Update();
    m_message->GetText().UpdateFromClip();
    for (PawAdvBackground* background : {m_back.get(), m_front.get()}) {
        if (background)
            background->Update();
    }
    // Cleared only after the test has returned, because clearing destroys the lambda.
    if (m_motionDone && m_motionDone())
        m_motionDone = nullptr;
}

void PawAdvProgressWindow::Draw() {
    m_titleSub.Draw();
    m_title.Draw();
    m_message->GetText().Draw();
}

}  // namespace PawletAdventure::TotalResult
