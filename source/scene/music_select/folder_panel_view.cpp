/*
 * Shows one folder of the music list on a layer, with texts laid over the layer's clips. SetFolder
 * stores the folder, count and marks, and Refresh rebuilds symbol, texts, frames and marks from
 * them. Update runs the state function first and then lets the texts follow their clips; Draw
 * draws the texts while the layer is shown. The layer may be absent when its creation fails, so
 * methods that touch it check for that or are called after such a check.
 */
#include "scene/music_select/folder_panel_view.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/music_folders.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/music_select/scene_layout.h"
#include "ui/labels/result_labels.h"

namespace MusicSelectComponent {

namespace {

using MusicSelect::FolderDescriptor;
using MusicSelect::FolderType;
using MusicSelectLayout::kPanelPriority;

constexpr std::uint32_t kFavouriteTracksFolder = 140;
constexpr int kOutFrames = 6;

// Tells Refresh which field of the folder fills a text; the count is the one made from numbers.
enum class TextIndex { Header = 0, Name = 1, Caption = 2, Count = 3, LockMessage = 4 };

// Joins a text to the clip it sits on. The format is a run of style tags that Refresh puts
// directly before the value.
struct TextSlot {
    TextIndex index;
    const char* clip;
    const char* format;
};

using Slots = std::vector<TextSlot>;

// A list holds just the texts that its panel has clips for; this one has no header.
const Slots kPlainSlots = {{TextIndex::Name, "text_usr", "[f:12][sz:26][c:ffffff]"},
                           {TextIndex::Caption, "setsumei_usr", "[sz:20][c:ffffff]"},
                           {TextIndex::Count, "kyokusu_usr", "[f:11][sz:30][c:ffffff]"},
                           {TextIndex::LockMessage, "erabenai_tx_usr", "[sz:22][c:ffffff]"}};
const Slots kSubFolderSlots = {{TextIndex::Header, "genrename_main_usr", "[sz:14][c:ffffff]"},
                               {TextIndex::Name, "text_usr", "[f:12][sz:26][c:ffffff]"},
                               {TextIndex::Caption, "setsumei_usr", "[sz:20][c:383838]"},
                               {TextIndex::Count, "kyokusu_usr", "[f:11][sz:30][c:ffffff]"},
                               {TextIndex::LockMessage, "erabenai_tx_usr", "[sz:22][c:ffffff]"}};
const Slots kSwitchSlots = {{TextIndex::Header, "midasi3_usr", "[sz:15][c:383838]"},
                            {TextIndex::Name, "midasi1_usr", "[sz:36][c:000000]"},
                            {TextIndex::Caption, "midasi2_usr", "[sz:20][c:383838]"},
                            {TextIndex::LockMessage, "erabenai_tx_usr", "[sz:22][c:ffffff]"}};
// The lock message is the one text here, and its clip lies inside mask_usr, which Refresh shows
// for a folder that cannot be selected.
const Slots kEventSlots = {{TextIndex::LockMessage, "mask_usr/text_usr", "[sz:22][c:ffffff]"}};
const Slots kKindFiveSlots = {{TextIndex::Caption, "setsumei_usr", "[sz:20][c:ffffff]"},
                              {TextIndex::LockMessage, "erabenai_tx_usr", "[sz:22][c:ffffff]"}};
// Without a lock message slot, a course shows no such text even when its folder carries one.
const Slots kCourseSlots = {{TextIndex::Name, "text_usr", "[f:12][sz:26][c:ffffff]"},
                            {TextIndex::Count, "kyokusu_usr", "[f:11][sz:33][c:ffffff]"}};

/// By folder type 0 to 10; null where a type has no panel of its own.
const Slots* SlotsOf(std::uint32_t type) {
    static const std::array<const Slots*, 11> kSlots = {&kPlainSlots, &kSubFolderSlots, &kSwitchSlots, &kEventSlots,
                                                        &kEventSlots, &kKindFiveSlots,  &kEventSlots,  &kEventSlots,
                                                        &kEventSlots, &kCourseSlots,    &kPlainSlots};
    // The bound also covers kPanelSymbols, which has the same eleven places: Refresh indexes it
    // only after this returned a list.
    return type < kSlots.size() ? kSlots[type] : nullptr;
}

/// Empty for the types that keep the symbol they have.
constexpr std::array<const char*, 11> kPanelSymbols = {"panel_folder",
                                                       "panel_folder_sub",
                                                       "",
                                                       "panel_blaster",
                                                       "panel_sigma",
                                                       "",
                                                       "panel_hexa",
                                                       "panel_hexa_dimiour",
                                                       "panel_hexa_ep",
                                                       "panel_folder_sub_hexa",
                                                       "panel_folder"};

// Clear marks 3 to 5 and grade 10 are shown by swapping a symbol; an empty string sends the other
// values to a texture.
constexpr std::array<const char*, 6> kClearSymbols = {"", "", "", "usr_exc", "usr_uc", "usr_p"};
constexpr std::array<const char*, 11> kGradeSymbols = {"", "", "", "", "", "", "", "", "", "", "usr_sps"};

/// The result's picture of a mark, none for 0.
std::string_view MarkTexture(std::optional<std::string_view> (*table)(std::int32_t), std::int32_t index) {
    // An index that the table does not know also gives an empty name, which makes PutTexture hide
    // the clip.
    return index == 0 ? std::string_view() : table(index).value_or(std::string_view());
}

/// The difficulty plate of a course, by how many of its charts are complete.
const char* GetDifficultyLabelSymbol(std::size_t completed) {
    constexpr std::array<const char*, 4> kSymbols = {"text_refactor_nov", "text_refactor_adv", "text_refactor_exh",
                                                     "text_refactor_mxm"};
    // One complete chart gives the first plate and four give the last; 0 or more than 4 give an
    // empty string.
    return completed >= 1 && completed <= kSymbols.size() ? kSymbols[completed - 1] : "";
}

// Negative and too large indices give an empty string, not null, so a caller may test the first
// character at once.
template <std::size_t N>
const char* Lookup(const std::array<const char*, N>& table, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : "";
}

void SwapInSymbol(QZ2D::CLayerBase& layer, const char* clipName, const char* symbol) {
    if (QZ2D::CMovieClip* clip = layer.GetMovieClip(clipName)) {
        // PutTexture may have hidden this same clip for an earlier folder, so it has to be shown
        // again.
        clip->SetVisible(true);
        clip->SetSymbol(symbol);
    }
}

/// Hidden for an empty name.
void PutTexture(QZ2D::CLayerBase& layer, const char* clipName, std::string_view texture) {
    if (QZ2D::CMovieClip* clip = layer.GetMovieClip(clipName)) {
        if (!texture.empty())
            clip->SetTextureByName(texture);
        clip->SetVisible(!texture.empty());
    }
}

std::string CountText(const FolderDescriptor& folder, std::uint32_t count) {
    char text[64];
    // Favourites show the count against the player's limit: 12 tracks with a limit of 30 read
    // "12/30".
    if (folder.folderId == kFavouriteTracksFolder) {
        std::snprintf(text, sizeof text, "%u/%d", count, GetPlayerOptionParam(gamedata::Param::FavouriteTrackLimit, 0));
        return text;
    }
    if (folder.courseProgress) {
        // No numbers once a slot is complete; for a course, Refresh uses the count's clip for the
        // difficulty plate instead.
        if (!folder.courseProgress->completedSlots.empty())
            return {};
        std::snprintf(text, sizeof text, "%u/%u", folder.courseProgress->entriesWon, folder.courseProgress->entryCount);
        return text;
    }
    return std::to_string(count);
}

}  // namespace

// A failed layer leaves m_layer null, and Refresh then returns at once. The panel starts in the
// idle state with the empty folder.
FolderPanelView::FolderPanelView() : m_folder(MusicSelect::EmptyFolderDescriptor()) {
    if (QZ2D::CLayerBase* layer =
            GraphicUtility::CreateLayerById(MusicSelectLayout::kMusicSelectPackage, "panel_folder", kPanelPriority)) {
        layer->SetVisible(true);
        layer->SetFrame(0, true, true);
        layer->SetClipRect(MusicSelectLayout::kListViewport);
        m_layer.reset(layer);
    }
    Refresh();
    m_runner.Start(this, &FolderPanelView::StateFuncIdle);
}

void FolderPanelView::SetFolder(const FolderDescriptor& folder, std::optional<std::uint32_t> count,
                                std::int32_t clearMark, std::int32_t grade, bool force) {
    // The count is compared only when one is given. Whether the folder can be selected and its
    // lock message are compared separately, so a change of either alone still redraws the panel.
    const bool same = MusicSelect::IsSameFolder(folder, m_folder) && (!count || *count == m_count) &&
                      clearMark == m_clearMark && grade == m_grade && folder.selectable == m_folder.selectable &&
                      folder.lockMessage == m_folder.lockMessage;
    if (same && !force)
        return;
    // Stored before the empty test, so that GetFolder and StateFuncIn also see an empty folder.
    m_folder = folder;
    if (count)
        m_count = *count;
    m_clearMark = clearMark;
    m_grade = grade;
    if (MusicSelect::IsEmptyFolder(folder)) {
        if (m_layer)
            m_layer->SetVisible(false);
        return;
    }
    // The empty folder or the end of StateFuncOut may have hidden the layer.
    if (m_layer)
        m_layer->SetVisible(true);
    Refresh();
}

void FolderPanelView::Refresh() {
    if (!m_layer)
        return;
    // Texts are rebuilt from nothing on each refresh, since the number of slots differs by type. A
    // type without a slot list ends up with no texts.
    m_texts.clear();
    const auto type = static_cast<std::uint32_t>(m_folder.type);
    const Slots* slots = SlotsOf(type);
    if (!slots)
        return;
    QZ2D::CLayerBase& layer = *m_layer;
    // The root symbol is changed before the clips below are looked up. An empty entry keeps the
    // present symbol.
    if (const char* symbol = kPanelSymbols[type]; *symbol)
        layer.RootClip().SetSymbol(symbol);
    if (m_folder.type == FolderType::Weekly) {
        if (QZ2D::CMovieClip* tint = layer.GetMovieClip("panel_usr"))
            tint->SetColor(1.0f, 1.0f, 0.2f, 0.3f);
    }
    // Set when the difficulty plate takes over the count's clip; the loop below then leaves out
    // the count text, which would lie over the plate.
    bool countAsPlate = false;
    if (m_folder.type == FolderType::ZudaRozudCourse && m_folder.courseProgress) {
        const auto& completed = m_folder.courseProgress->completedSlots;
        if (!completed.empty()) {
            if (QZ2D::CMovieClip* count = layer.GetMovieClip("kyokusu_usr"))
                count->SetSymbol(GetDifficultyLabelSymbol(completed.size()));
            countAsPlate = true;
        }
        char texture[32];
        // Picture numbers start at 1 and have two digits: folder index 0 gives
        // "panel_tex_hexa_01".
        std::snprintf(texture, sizeof texture, "panel_tex_hexa_%02d",
                      GetZudaRozudFolderIndex(static_cast<int>(m_folder.folderId)) + 1);
        layer.SetClipTexture("panel_usr", texture);
    }
    for (const TextSlot& slot : *slots) {
        std::string value;
        switch (slot.index) {
            case TextIndex::Header: value = m_folder.parentName; break;
            case TextIndex::Name: value = m_folder.name; break;
            case TextIndex::Caption: value = m_folder.caption; break;
            case TextIndex::Count:
                // This continues the loop over the slots, so no text object is made for the count.
                if (countAsPlate)
                    continue;
                value = CountText(m_folder, m_count);
                break;
            case TextIndex::LockMessage: value = m_folder.lockMessage; break;
        }
        const bool lock = slot.index == TextIndex::LockMessage;
        const bool centred = lock || (slot.index == TextIndex::Count && m_folder.type == FolderType::ZudaRozudCourse);
        CULKazariFont& text = m_texts.emplace_back();
        // The lock message gets a priority of its own, 3 below the panel's, where the other texts
        // are 1 below.
        text.SetupOnClip(&layer, slot.clip, kPanelPriority - (lock ? 3 : 1), std::string(slot.format) + value,
                         vem::kWhite, true);
        text.SetOffset(0, -4.0f);
        text.SetClipRect(MusicSelectLayout::kListViewport);
        text.SetAlign(centred ? TextAlign::kCentered : TextAlign::kLeft);
    }
    // Frames and marks are set again after the symbol change, from the stored switch, selection
    // and mark values.
    ShowSelectFrames();
    layer.SetClipTexture("erabenai_usr", "s_frame_folder_gray");
    layer.SetClipVisible("mask_usr", !m_folder.selectable);
    layer.SetClipVisible("bpass_f_usr", gamedata::GetPlayerInfo().blasterPassEnable);
    ShowMarks();
    layer.Play(true);
}

// A mark takes one of two ways: clear mark 4 swaps in "usr_uc" if the root has a mark_usr child,
// while mark 2 has no symbol and goes by its texture name. Mark 0 gives an empty texture name and
// hides the clip. Grades work alike. The caller must have checked m_layer.
void FolderPanelView::ShowMarks() {
    if (const char* symbol = Lookup(kClearSymbols, m_clearMark); *symbol && m_layer->RootClip().HasChild("mark_usr"))
        SetMarkSymbol(symbol);
    else
        SetMarkTexture(MarkTexture(ResultLabels::GetClearMarkSymbol, m_clearMark));
    if (const char* symbol = Lookup(kGradeSymbols, m_grade); *symbol && m_layer->RootClip().HasChild("grade_usr"))
        SetGradeSymbol(symbol);
    else
        SetGradeTexture(MarkTexture(ResultLabels::GetGradeSymbol, m_grade));
}

void FolderPanelView::SetMarkSymbol(const char* symbol) {
    SwapInSymbol(*m_layer, "mark_usr", symbol);
}

void FolderPanelView::SetMarkTexture(std::string_view texture) {
    PutTexture(*m_layer, "mark_usr", texture);
}

void FolderPanelView::SetGradeSymbol(const char* symbol) {
    SwapInSymbol(*m_layer, "grade_usr", symbol);
}

void FolderPanelView::SetGradeTexture(std::string_view texture) {
    PutTexture(*m_layer, "grade_usr", texture);
}

void FolderPanelView::SetSwitch(bool on) {
    if (on == m_switch)
        return;
    m_switch = on;
    ShowSelectFrames();
}

void FolderPanelView::SetSlotAlpha(float alpha) {
    m_slotAlpha = alpha;
    // During the out state the value is only stored, because StateFuncOut multiplies it into its
    // fade; setting it here would undo the fade for that frame.
    if (m_layer && !m_runner.Is(&FolderPanelView::StateFuncOut))
        m_layer->SetColorMul(alpha, 1.0f, 1.0f, 1.0f);
}

void FolderPanelView::SetSelectHidden(bool hidden) {
    if (hidden == m_selectHidden)
        return;
    m_selectHidden = hidden;
    ShowSelectFrames();
}

/// The body, the panel and the selection frame are drawn as the one picture that holds all three, unless one of them
/// is hidden or the folder changes its panel: the weekly folder tints it, a course shows its own picture there.
void FolderPanelView::ShowSelectFrames() {
    if (!m_layer)
        return;
    // The switch takes the selection frame away as well: with it on, body_usr, panel_usr and
    // f_sentakuji_usr show, and plain_usr and f_select_usr do not.
    const bool selectFrame = !m_switch && !m_selectHidden;
    const bool ownPanel = m_folder.type == FolderType::Weekly || m_folder.type == FolderType::ZudaRozudCourse;
    const bool plain = selectFrame && !ownPanel;
    m_layer->SetClipVisible("plain_usr", plain);
    m_layer->SetClipVisible("body_usr", !plain);
    m_layer->SetClipVisible("panel_usr", !plain);
    m_layer->SetClipVisible("f_select_usr", selectFrame && !plain);
    // This frame follows the switch alone, so SetSelectHidden does not affect it.
    m_layer->SetClipVisible("f_sentakuji_usr", m_switch);
}

void FolderPanelView::Update() {
    // The state function may change the layer's colour or visibility, so it runs before the texts
    // read their clips.
    m_runner.Update();
    for (CULKazariFont& text : m_texts)
        text.UpdateFromClip();
}

void FolderPanelView::Draw() {
    // A hidden layer must stop the texts here, because SetFolder keeps them when it hides the
    // panel for an empty folder.
    if (!m_layer || !m_layer->IsShown())
        return;
    for (CULKazariFont& text : m_texts)
        text.Draw();
}

void FolderPanelView::StateFuncIdle() {}

void FolderPanelView::StateFuncShown() {}

// Lasts a single update. An empty folder moves on to the shown state too, but without playing the
// layer.
void FolderPanelView::StateFuncIn() {
    if (!MusicSelect::IsEmptyFolder(m_folder) && m_runner.IsFirstFrameOfState() && m_layer) {
        // StateFuncOut leaves the play rate at 0, so it has to be set back before playing.
        m_layer->SetPlayRate(1.0f);
        m_layer->Play(true);
    }
    m_runner.ChangeState(&FolderPanelView::StateFuncShown);
}

// Fades over kOutFrames frames, then hides the layer and goes idle. At frame 3 the fade factor is
// 1 - 3/6 = 0.5, multiplied by the slot's own alpha.
void FolderPanelView::StateFuncOut() {
    const std::uint32_t frame = m_runner.GetFramesInState();
    if (frame < static_cast<std::uint32_t>(kOutFrames)) {
        if (m_layer) {
            const float alpha = m_layer->RootClip().GetScreenAlpha();
            m_layer->SetColorMul((1.0f - static_cast<float>(frame) / kOutFrames) * alpha * m_slotAlpha, 1.0f, 1.0f,
                                 1.0f);
        }
        return;
    }
    if (m_layer) {
        // The fade is taken off once it is over, so that the layer is not still dimmed when it is
        // next shown; only the slot's alpha stays.
        m_layer->SetColorMul(m_slotAlpha, 1.0f, 1.0f, 1.0f);
        m_layer->SetPlayRate(0.0f);
        m_layer->SetVisible(false);
    }
    m_runner.ChangeState(&FolderPanelView::StateFuncIdle);
}

}  // namespace MusicSelectComponent
