/*
 * Lays out the stamp-bonus sheet of the total result and keeps its stamp and bonus layers attached
 * to the sheet's clips. Create has to come first, then SetupSheet while the component is idle, and
 * then SetSquare for the squares' contents. A small sheet gives each square a pair of layers,
 * while a large one shows a window of squares that starts at m_windowOffset. Update steps the
 * state runner, and Draw places the squares on the sheet again.
 */
#include "scene/result/total/stamps/stamp_bonus_component.h"

#include <algorithm>

#include "platform/frame_pacer.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/result/total/stamps/stamp_sheet_layout.h"
#include "scene/result/total/stamps/stamp_sheet_pictures.h"
#include "ui/windows/item_unlock_window.h"
#include "ui/windows/music_unlock_window.h"

namespace {

constexpr int kPackage = 91;
constexpr int kConnectPackage = 78;
constexpr int kSheetY = 32;
constexpr std::string_view kTitleSize = "[sz:44]";
constexpr std::string_view kExplanationSize = "[sz:28]";
constexpr QZ2D::Priority kSheetOffset = 3;
constexpr QZ2D::Priority kBonusOffset = 1;

// The order of the rows is a contract with GetSquareLayerIndex: the connect and sheet rows come
// first, then the squares. On a small sheet a stamp row is directly followed by its bonus row, and
// the goal pair comes last, so smallSquares of 3 gives 2 + 6 = 8 rows. A large sheet has one row
// for each window square and ends with the next-bonus row.
std::vector<CLayerSet::Row> MakeRows(bool large, int smallSquares, QZ2D::Priority stampOffset) {
    std::vector<CLayerSet::Row> rows = {{kConnectPackage, "connect", kSheetOffset},
                                        {kPackage, "stamp_bonus_1", kSheetOffset}};
    if (large) {
        for (int square = 0; square < scene::kWindowSquares; ++square)
            rows.push_back({kPackage, "stamp_every_inside", stampOffset});
        rows.push_back({kPackage, "next_bonus", stampOffset});
        return rows;
    }
    for (int square = 0; square < smallSquares - 1; ++square) {
        rows.push_back({kPackage, "stamp_inside", stampOffset});
        rows.push_back({kPackage, "bonus_content", kBonusOffset});
    }
    rows.push_back({kPackage, "stamp_goal", stampOffset});
    rows.push_back({kPackage, "bonus_content", kBonusOffset});
    return rows;
}

// Leaves the text hidden, so it has to be made visible later before it can appear.
void SetupText(CULKazariFont& text, const QZ2D::CLayerBase* layer, std::string_view clip, QZ2D::Priority priority,
               const std::string& content) {
    text.SetupOnClip(layer, clip, priority, content);
    text.SetAlign(TextAlign::kCentered);
    text.GetTextExtent();
    text.SetVisible(false);
}

}  // namespace

// Puts the runner in the idle state before Create has been called.
CTotalResultStampBonusComponent::CTotalResultStampBonusComponent() {
    m_runner.Start(this, &CTotalResultStampBonusComponent::StateFuncIdle);
}

CTotalResultStampBonusComponent::~CTotalResultStampBonusComponent() {
    Release();
    m_appealCards.clear();
}

// Sets m_created, without which SetupSheet returns at once. The item window is made anew here and
// belongs to this component.
bool CTotalResultStampBonusComponent::Create(QZ2D::Priority priority, CMusicUnlockWindow* musicWindow) {
    m_priority = priority;
    m_musicWindow = musicWindow;
    m_itemWindow = std::make_unique<CItemUnlockWindow>();
    m_itemWindow->Initialize(0);
    m_runner.Start(this, &CTotalResultStampBonusComponent::StateFuncIdle);
    m_active = false;
    m_created = true;
    return true;
}

// The texts and pictures go before the layers that they were set up on. The window may already be
// gone, as when the destructor follows an earlier call, hence the check.
void CTotalResultStampBonusComponent::Release() {
    m_title = {};
    m_explanation = {};
    m_previewPicture.reset();
    m_previewPictures.clear();
    if (m_itemWindow)
        m_itemWindow->Release();
    m_itemWindow.reset();
    m_layers.Release();
}

// Clears what belongs to one sheet but keeps the item window and m_created, so another sheet can
// be set up without a new Create.
void CTotalResultStampBonusComponent::Reset() {
    m_layers.Release();
    m_title.SetLayer(nullptr);
    m_explanation.SetLayer(nullptr);
    m_previewPictures.clear();
    m_rewards.Clear();
    m_squares.clear();
    m_autoAdvance = false;
}

bool CTotalResultStampBonusComponent::IsLarge() const {
    return m_size >= scene::kFirstLargeSheetSize;
}

// The pointer leads into m_squares, so it must not be kept across SetupSheet or Reset, which
// refill or clear that vector.
const CTotalResultStampBonusComponent::StampSquare* CTotalResultStampBonusComponent::GetSquare(int index) const {
    return index >= 0 && index < std::ssize(m_squares) ? &m_squares[static_cast<std::size_t>(index)] : nullptr;
}

// Maps a square of the sheet to its stamp row, or -1 if it has none. On a small sheet square 3 is
// at kFirstSquare + 6, with its bonus one row later. On a large sheet with a window offset of 10,
// square 12 is at kFirstSquare + 2 and square 9 gives -1.
int CTotalResultStampBonusComponent::GetSquareLayerIndex(int index) const {
    if (!IsLarge())
        return index >= 0 && index < kSmallSquares ? kFirstSquare + 2 * index : -1;
    const int windowIndex = index - m_windowOffset;
    return windowIndex >= 0 && windowIndex < scene::kWindowSquares ? kFirstSquare + windowIndex : -1;
}

int CTotalResultStampBonusComponent::FramesPerSecond() const {
    return std::max(GetDisplayRefreshRate().FramesPerSecond(), 1);
}

void CTotalResultStampBonusComponent::SetupSheet(const Sheet& sheet, std::function<void()> countStamp) {
    if (!IsIdle() || !m_created)
        return;
    m_size = scene::StoreStampSheetSize(sheet.size);
    m_windowOffset = 0;
    // The position may equal the size, which means a full sheet. It has to be clamped before the
    // window offset is worked out from it.
    m_position = std::clamp(sheet.position, 0, m_size);
    m_windowOffset = scene::GetStampWindowOffset(m_size, m_position);
    // Every square keeps its record, also beyond the window of a large sheet, so that every stamp pays.
    m_squares.assign(static_cast<std::size_t>(m_size), {});
    m_rewards.Clear();
    m_countStamp = std::move(countStamp);
    // Stamps beyond the end are dropped: size 10, position 8 and 5 stamps to add leave 2.
    m_stampsToAdd = std::min(m_size - m_position, sheet.stampsToAdd);
    m_stampsAdded = 0;
    // The records and stamp counts above are already set, so they hold even if no layers can be
    // created.
    if (m_size == 0 || !m_layers.Create(MakeRows(IsLarge(), kSmallSquares, kStampOffset), m_priority))
        return;
    m_layers.Stop();
    // Puts the symbol that fits the sheet's size in place of the one named in MakeRows.
    QZ2D::CLayerBase* layer = m_layers.ReplaceLayer(kSheet, scene::GetStampSheetSymbol(m_size), kSheetOffset, false);
    if (!layer)
        return;
    layer->Stop(false);
    layer->SetPosition(0, kSheetY);
    scene::SetupStampSheetPictures(layer, sheet.firstImage, sheet.secondImage);
    SetupText(m_title, layer, "font_usr", m_priority, std::string(kTitleSize) + sheet.title);
    SetupText(m_explanation, layer, "explain_usr", m_priority, std::string(kExplanationSize) + sheet.explanation);
    if (!sheet.background.empty())
        layer->SetClipTexture("bg_stamp_usr/bg_usr", sheet.background);
    if (IsLarge()) {
        // Hides the sheet's own clips, at whose places PlaceSquares puts separate stamp layers.
        for (int square = 1; square <= scene::kWindowSquares; ++square)
            layer->SetClipVisible(FormatString("stamp_%02d", square), false);
        ClearNextBonus();
        if (QZ2D::CLayerBase* next = m_layers.GetLayer(kNextBonusRow))
            next->Play(true);
    }
}

void CTotalResultStampBonusComponent::SetSquare(int index, const StampSquare& square) {
    if (index < 0 || index >= m_size)
        return;
    // With zero-based squares, m_position is the index of the next one to be stamped, so its bonus
    // becomes the pending one. On a full sheet no valid index matches. SetupSheet has to run
    // first, as it sets the position and clears the rewards.
    if (index == m_position)
        SetPendingBonus(square);
    if (IsLarge())
        SetGridSquare(index, square);
    else
        SetSmallSquare(index, square);
}

void CTotalResultStampBonusComponent::SetPendingBonus(const StampSquare& square) {
    m_rewards.SetPendingBonus(square.packets, square.blocks, static_cast<std::uint32_t>(square.itemId), square.kind,
                              false);
}

void CTotalResultStampBonusComponent::PlaceSquares() {
    QZ2D::CLayerBase* sheet = GetSheetLayer();
    if (IsLarge()) {
        for (int square = 0; square < scene::kWindowSquares; ++square)
            GraphicUtility::PlaceLayerAtLayerClip(m_layers.GetLayer(kFirstSquare + square), sheet,
                                                  FormatString("stamp_%02d", square + 1), true);
        GraphicUtility::PlaceLayerAtLayerClip(m_layers.GetLayer(kNextBonusRow), sheet, "next_usr", true);
        return;
    }
    for (int square = 0; square < std::clamp(m_size, 1, kSmallSquares); ++square) {
        // The last square takes the goal clip: on a sheet of 5, squares 0 to 3 use stamp_01_usr to
        // stamp_04_usr and square 4 uses stamp_goal_usr.
        const std::string placeholder =
            square == m_size - 1 ? std::string("stamp_goal_usr") : FormatString("stamp_%02d_usr", square + 1);
        QZ2D::CLayerBase* stamp = m_layers.GetLayer(GetSquareLayerIndex(square));
        QZ2D::CLayerBase* bonus = m_layers.GetLayer(GetSquareLayerIndex(square) + 1);
        QZ2D::CMovieClip* clip = sheet ? sheet->GetMovieClip(placeholder) : nullptr;
        // Without a stamp layer the sheet's placeholder is hidden; without a placeholder the stamp
        // is hidden, as it has no place to go.
        if (!stamp) {
            if (sheet)
                sheet->SetClipVisible(placeholder, false);
        } else if (clip) {
            stamp->SetVisible(true);
            GraphicUtility::PlaceLayerAtClip(stamp, clip, true);
        } else {
            stamp->SetVisible(false);
        }
        // The bonus hangs on a clip inside the stamp, so the stamp has to be shown and placed
        // before this point.
        QZ2D::CMovieClip* slot = stamp ? stamp->GetMovieClip("bonus_usr") : nullptr;
        if (bonus) {
            // A bonus shows only along with its stamp; otherwise it would stay behind at an old
            // place.
            const bool shown = stamp && stamp->IsShown() && slot;
            bonus->SetVisible(shown);
            if (shown)
                GraphicUtility::PlaceLayerAtClip(bonus, slot, true);
        } else if (slot) {
            slot->SetVisible(false);
        }
    }
}

void CTotalResultStampBonusComponent::Update() {
    // The runner steps even while m_active is false; the texts and the item window are updated
    // only when it is true.
    m_runner.Update();
    if (!m_active)
        return;
    m_title.Update();
    m_explanation.Update();
    // The scene runs the music window that it shares.
    if (m_itemWindow)
        m_itemWindow->Update();
}

void CTotalResultStampBonusComponent::Draw() {
    if (IsIdle())
        return;
    m_title.Draw();
    m_explanation.Draw();
    if (m_itemWindow)
        m_itemWindow->Draw();
    // Placing again at each draw outside the idle state lets the squares follow the sheet's clips
    // as they move.
    PlaceSquares();
}
