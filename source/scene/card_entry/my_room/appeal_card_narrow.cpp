/*
 * Runs the folder wheel with which the appeal-card picker narrows its list. The panel has two
 * columns, the groups and the folders of the current group, and each is shown as nine plain rows
 * that scroll past one fixed highlighted row. Open, Move and Close set the target level or the
 * cursor at once and start a state; the state function then plays frame labels on the two layers,
 * eases the scroll through Refresh and updates m_level when the labels are reached. The caller
 * waits for IsAtRest between level changes and reads GetChosenFolder, which follows the cursors
 * and not the animation.
 */
#include "scene/card_entry/my_room/appeal_card_narrow.h"

#include <algorithm>
#include <cmath>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/math/numbers.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"

using namespace scene;

namespace AppealCardSelectComponent {

namespace {

// Priorities go in threes by column: the group column has 32 for the highlight, 33 for the rows
// and 34 for the open frame, the folder column 35, 36 and 37. A new value has to keep that order
// within its column.
constexpr QZ2D::Priority kClosedFramePriority = 38;
constexpr QZ2D::Priority kOpenFramePriority = 34;
constexpr QZ2D::Priority kSubFramePriority = 37;

constexpr int kAppealSelectPackage = 69;
constexpr char kNameStyle[] = "[f:12][c:FFFFFF][sz:22]";
constexpr char kCountStyle[] = "[f:11][c:FFFFFF][sz:23]";
constexpr char kTitleStyle[] = "[f:12][c:FFFFFFFF][sz:23]";
// Vertical distance between two neighbouring rows; RefreshColumn also uses it as the distance over
// which a row fades near the centre.
constexpr int kRowGap = 86;
// Of the rows 0 to 8, the one that sits on the anchor, with four on either side.
constexpr int kCentreRow = 4;
// Applied once per Refresh call, not per unit of time: a scroll of 1 becomes 0.67, then 0.449, and
// drops below kScrollRest after 12 calls.
constexpr float kScrollDecay = 0.67f;
constexpr float kScrollRest = 0.01f;
constexpr qz2d::Marquee kRowMarquee{1.5f, 120, 40};
constexpr int kGroupColumn = 0;
constexpr int kFolderColumn = 1;

// What the two layers are doing. GetLabels turns a kind into frame labels; kRest is served by its
// default branch.
enum LabelKind { kOpenGroups = 0, kOpenFolders = 2, kBackToGroups = 4, kClosePanel = 5, kRest = 6 };

// For one kind, the labels from which layer 0 (folder) and layer 1 (sub) start, and those they
// must reach before the step counts as finished. A null done label means that there is nothing to
// wait for.
struct LabelPair {
    const char* folderPlays;
    const char* subPlays;
    const char* folderDone;
    const char* subDone;
};

const LabelPair& GetLabels(int kind) {
    static constexpr LabelPair kOpenGroupsLabels{"in_folder", "in", "in_folder_end", "in"};
    static constexpr LabelPair kOpenFoldersLabels{"in_folder_end", "in_folder", "in_folder_end", "in_folder_end"};
    static constexpr LabelPair kBackLabels{"in_folder_end", "out_folder", "in_folder_end", "wait"};
    static constexpr LabelPair kCloseLabels{"out_folder", "out", "wait", "out_end"};
    static constexpr LabelPair kRestLabels{"wait", "wait", nullptr, nullptr};
    switch (kind) {
        case kOpenGroups: return kOpenGroupsLabels;
        case kOpenFolders: return kOpenFoldersLabels;
        case kBackToGroups: return kBackLabels;
        case kClosePanel: return kCloseLabels;
        default: return kRestLabels;
    }
}

}  // namespace

// The layer has to exist before the texts, which are set up on its clips. m_shownGroup and
// m_shownFolder are not reset here, so the first SetContent after a new Create should be forced.
void CAppealCardNarrowDownFolder::Create(Kind kind, QZ2D::Priority priority) {
    m_priority = priority;
    const CLayerSet::Row row{kAppealSelectPackage, kind == Kind::Selected ? "folder_frame_select" : "folder_frame"};
    m_layers.Create({&row, 1}, priority);
    m_name.SetupOnClip(m_layers.GetLayer(0), "text_usr", priority, {}, vem::kWhite, false, kRowMarquee);
    m_name.SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    m_count.SetupOnClip(m_layers.GetLayer(0), "num_usr", priority, {}, vem::kWhite, false, kRowMarquee);
    m_count.SetAlign(TextAlign::kRight | TextAlign::kMiddle);
    m_runner.Start(this, &CAppealCardNarrowDownFolder::StateFuncRest);
}

// The texts go before the layer on whose clips they were set up.
void CAppealCardNarrowDownFolder::Release() {
    m_name = {};
    m_count = {};
    m_layers.Release();
}

void CAppealCardNarrowDownFolder::Update() {
    m_runner.Update();
    m_name.Update();
    m_count.Update();
}

// The texts are drawn apart from the layer, so they have to follow its shown state here.
void CAppealCardNarrowDownFolder::Draw() {
    const QZ2D::CLayerBase* layer = m_layers.GetLayer(0);
    if (layer && layer->IsShown()) {
        m_name.Draw();
        m_count.Draw();
    }
}

void CAppealCardNarrowDownFolder::SetPosition(int x, int y) {
    m_position = {x, y};
    if (QZ2D::CLayerBase* layer = m_layers.GetLayer(0))
        layer->SetPosition(x, y);
}

QZ2D::Size CAppealCardNarrowDownFolder::GetSize() const {
    const QZ2D::CLayerBase* layer = m_layers.GetLayer(0);
    return layer ? layer->GetSize() : QZ2D::Size{};
}

// Turns 0 to 1 into whole percent, so 0.5 gives 50. RefreshColumn relies on the clamp: rows
// further out than one gap pass 2, 3 or 4.
void CAppealCardNarrowDownFolder::SetAlpha(float alpha) {
    if (QZ2D::CLayerBase* layer = m_layers.GetLayer(0))
        layer->SetColorMulPercent(static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 100), 1, 1, 1);
}

// Limits the two texts; the layer itself is not clipped here.
void CAppealCardNarrowDownFolder::SetClip(const QZ2D::Rect& rect) {
    m_name.SetClipRect(rect);
    m_count.SetClipRect(rect);
}

void CAppealCardNarrowDownFolder::SetShown(bool shown) {
    if (QZ2D::CLayerBase* layer = m_layers.GetLayer(0))
        layer->Play(shown);
}

// Restarting the marquee on each frame would keep a long name from scrolling, so unchanged numbers
// return early. The test looks at group and folder but not at the count, so a caller that may have
// new counts has to pass force.
void CAppealCardNarrowDownFolder::SetContent(std::uint32_t count, const std::string& name, int group, int folder,
                                             int folderCount, bool force) {
    if (!force && group == m_shownGroup && folder == m_shownFolder)
        return;
    m_shownGroup = group;
    m_shownFolder = folder;
    m_name.SetText(kNameStyle + name);
    m_count.SetText(kCountStyle + std::to_string(count));
    m_name.RestartMarquee();
    m_count.RestartMarquee();
    // Marks a group that can be entered. Folder rows pass 0 and hide the mark.
    if (QZ2D::CLayerBase* layer = m_layers.GetLayer(0))
        layer->SetClipVisible("sub_usr", folderCount >= 2);
}

// Rests once "loop" is reached; the layer is not stopped there, unlike at the end of StateFuncOut.
void CAppealCardNarrowDownFolder::StateFuncIn() {
    QZ2D::CLayerBase* layer = m_layers.GetLayer(0);
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(layer, "in");
        if (layer)
            layer->Play(true);
    }
    if (ui::HasLayerReached(layer, "loop"))
        m_runner.ChangeState(&CAppealCardNarrowDownFolder::StateFuncRest);
}

// Stops the layer at "out_end"; the next In sets it playing again.
void CAppealCardNarrowDownFolder::StateFuncOut() {
    QZ2D::CLayerBase* layer = m_layers.GetLayer(0);
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(layer, "out");
    if (ui::HasLayerReached(layer, "out_end")) {
        if (layer)
            layer->Stop(false);
        m_runner.ChangeState(&CAppealCardNarrowDownFolder::StateFuncRest);
    }
}

CAppealCardNarrowDownSelect::~CAppealCardNarrowDownSelect() {
    Release();
}

// Can be called again on a live object, as it releases first. The group that holds initialFolder
// becomes current with its cursor on that folder. If several groups hold it the last one wins, and
// if none does m_currentGroup stays as it was.
bool CAppealCardNarrowDownSelect::Create(int initialFolder) {
    Release();
    for (int group = 0; group < AppealCardFolders::kGroupCount; ++group) {
        Group& entry = m_groups[group];
        entry.id = group;
        const auto folders = AppealCardFolders::GetGroupFolders(group);
        entry.folders.assign(folders.begin(), folders.end());
        entry.counts.assign(entry.folders.size(), 0);
        entry.cursor = 0;
        for (std::size_t i = 0; i < entry.folders.size(); ++i) {
            if (entry.folders[i] == initialFolder) {
                entry.cursor = static_cast<int>(i);
                m_currentGroup = group;
            }
        }
    }
    constexpr CLayerSet::Row kRowsOfLayers[] = {{kAppealSelectPackage, "folder", kClosedFramePriority},
                                                {kAppealSelectPackage, "folder_sub", kSubFramePriority}};
    m_layers.Create(kRowsOfLayers, 0);
    m_layers.Stop();
    QZ2D::CLayerBase* folderLayer = m_layers.GetLayer(0);
    m_title.SetupOnClip(folderLayer, "text_usr", kClosedFramePriority);
    m_page.SetupOnClip(folderLayer, "num_page_01_usr", kClosedFramePriority);
    m_pageCount.SetupOnClip(folderLayer, "num_page_02_usr", kClosedFramePriority);
    for (auto* text : {&m_title, &m_page, &m_pageCount})
        text->SetColor(QZ2D::MakeColorF(84 / 255.0f, 87 / 255.0f, 84 / 255.0f, 1));

    FontSet& font = FontEx::GetStaticFontSet();
    for (int folder = 0; folder < AppealCardFolders::kCount; ++folder)
        font.LayoutText(kTitleStyle + AppealCardFolders::GetAppealCardFolderName(folder));
    for (int group = 0; group < AppealCardFolders::kGroupCount; ++group)
        font.LayoutText(kTitleStyle + AppealCardFolders::GetGroupName(group));

    constexpr QZ2D::Priority kSelectedPriority[] = {32, 35};
    constexpr QZ2D::Priority kRowPriority[] = {33, 36};
    // The column number is also the layer number: groups belong to layer 0, folders to layer 1.
    // The rows are clipped to the bounds that "folder_usr" has at this moment; the highlighted
    // rows are not clipped.
    for (int column = 0; column < 2; ++column) {
        m_selected[column].Create(CAppealCardNarrowDownFolder::Kind::Selected, kSelectedPriority[column]);
        m_selected[column].SetShown(false);
        const QZ2D::CMovieClip* anchor =
            m_layers.GetLayer(column) ? m_layers.GetLayer(column)->GetMovieClip("folder_usr") : nullptr;
        for (auto& row : m_rows[column]) {
            row.Create(CAppealCardNarrowDownFolder::Kind::Plain, kRowPriority[column]);
            row.SetShown(false);
            if (anchor) {
                const QZ2D::Bounds bounds = anchor->GetScreenBounds();
                row.SetClip(QZ2D::Rect{static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                                       static_cast<int>(bounds.right - bounds.left),
                                       static_cast<int>(bounds.bottom - bounds.top)});
            }
        }
    }
    // Counting comes first because the forced refresh writes the counts into the rows.
    CountCards();
    Refresh(true);
    ShowTitle();
    PlayLayerLabels(kRest);
    m_runner.Start(this, &CAppealCardNarrowDownSelect::StateFuncRest);
    return true;
}

// Resets the levels but leaves the groups and their cursors; Create builds those anew.
void CAppealCardNarrowDownSelect::Release() {
    for (auto& column : m_rows) {
        for (auto& row : column)
            row.Release();
    }
    for (auto& selected : m_selected)
        selected.Release();
    m_title = {};
    m_page = {};
    m_pageCount = {};
    m_layers.Release();
    m_level = m_targetLevel = 0;
}

// The state function runs first, so the texts and positions it sets are in place when the rows
// update in the same frame.
void CAppealCardNarrowDownSelect::Update() {
    m_runner.Update();
    m_title.Update();
    m_page.Update();
    m_pageCount.Update();
    for (int column = 0; column < 2; ++column) {
        m_selected[column].Update();
        for (auto& row : m_rows[column])
            row.Update();
    }
}

void CAppealCardNarrowDownSelect::Draw() {
    m_title.Draw();
    m_page.Draw();
    m_pageCount.Draw();
    for (int column = 0; column < 2; ++column) {
        m_selected[column].Draw();
        for (auto& row : m_rows[column])
            row.Draw();
    }
}

void CAppealCardNarrowDownSelect::SetVisible(bool visible) {
    m_visible = visible;
    if (QZ2D::CLayerBase* layer = m_layers.GetLayer(0))
        layer->Play(visible);
}

void CAppealCardNarrowDownSelect::SetPageTexts(int page, int pages) {
    m_page.SetTextF("[f:11][c:ffffff][sz:23]%d", page);
    m_pageCount.SetTextF("[f:11][c:ffffff][sz:23]%d", pages);
}

// With a single folder there is nothing to choose between, so the group itself stands for that
// folder.
bool CAppealCardNarrowDownSelect::IsCurrentGroupOpenable() const {
    return m_groups[m_currentGroup].folders.size() >= 2;
}

// m_level keeps its old value until StateFuncOpen has finished; until then m_targetLevel tells
// where the panel is going.
bool CAppealCardNarrowDownSelect::Open() {
    if ((m_level == 1 && !IsCurrentGroupOpenable()) || m_level >= 2)
        return false;
    m_targetLevel = m_level + 1;
    m_runner.ChangeState(&CAppealCardNarrowDownSelect::StateFuncOpen);
    return true;
}

// The cursor jumps at once and wraps at the ends, while the scroll takes the opposite offset so
// that the picture starts where it was. With five groups, Move(1) from group 4 gives group 0 and a
// scroll of -1: the centre row still shows group 4, and the wheel then eases to group 0. Further
// moves add to a scroll that is still running.
bool CAppealCardNarrowDownSelect::Move(int count) {
    if (count == 0)
        return false;
    if (m_level == 1) {
        m_currentGroup = WrapIndex(m_currentGroup + count, AppealCardFolders::kGroupCount);
        m_groupScroll -= static_cast<float>(count);
    } else {
        Group& group = m_groups[m_currentGroup];
        group.cursor = WrapIndex(group.cursor + count, static_cast<int>(group.folders.size()));
        m_folderScroll -= static_cast<float>(count);
    }
    m_runner.ChangeState(&CAppealCardNarrowDownSelect::StateFuncMove);
    return true;
}

// The rows to run out are those of the column being left, so they are chosen by the level before
// the change. The cursors are not touched, so GetChosenFolder gives the same answer before and
// after.
void CAppealCardNarrowDownSelect::Close(bool complete) {
    m_targetLevel = complete ? 0 : std::clamp(m_level - 1, 0, 2);
    m_runner.ChangeState(&CAppealCardNarrowDownSelect::StateFuncClose);
    const int column = m_level == 2 ? kFolderColumn : kGroupColumn;
    for (auto& row : m_rows[column])
        row.Out();
}

void CAppealCardNarrowDownSelect::PlayLabel(std::string_view label) {
    if (QZ2D::CLayerBase* layer = m_layers.GetLayer(0)) {
        layer->SetFrameLabel(label, true, true);
        layer->Play(true);
    }
}

// Each group keeps its own cursor, so at level 1 this is the folder last stood on in the current
// group. An empty group means all cards.
int CAppealCardNarrowDownSelect::GetChosenFolder() const {
    const Group& group = m_groups[m_currentGroup];
    return group.folders.empty() ? AppealCardFolders::kAll : group.folders[group.cursor];
}

// Walks the catalogue with the same two tests as the picker's BuildCardList, so that a folder's
// number matches its list, apart from the default card which that method may add; keep the two in
// step. Counts are cleared before the lookup, so without a catalogue they read zero. cardCount is
// the sum of the folder counts: a card that fits two folders of a group adds 2.
void CAppealCardNarrowDownSelect::CountCards() {
    for (Group& group : m_groups) {
        group.cardCount = 0;
        std::ranges::fill(group.counts, 0U);
    }
    const CAppealCardInfoGameData* catalogue = gamedata::FindGameData<CAppealCardInfoGameData>();
    if (!catalogue)
        return;
    for (const AppealCardInfo& listed : catalogue->GetDefaultList()) {
        const AppealCardInfo* card = catalogue->FindCard(listed.id);
        if (!card || !IsAppealCardShown(*card))
            continue;
        for (Group& group : m_groups) {
            for (std::size_t i = 0; i < group.folders.size(); ++i) {
                if (AppealCardFolders::Contains(group.folders[i], *card)) {
                    ++group.counts[i];
                    ++group.cardCount;
                }
            }
        }
    }
}

void CAppealCardNarrowDownSelect::ShowTitle() {
    m_title.SetText(kTitleStyle + AppealCardFolders::GetAppealCardFolderName(GetChosenFolder()));
}

void CAppealCardNarrowDownSelect::PlayLayerLabels(int kind) {
    const LabelPair& labels = GetLabels(kind);
    for (int index = 0; index < 2; ++index) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(index)) {
            layer->SetFrameLabel(index == 0 ? labels.folderPlays : labels.subPlays, true, true);
            layer->Play(true);
        }
    }
}

// Both layers have to reach their label, so the slower animation decides.
bool CAppealCardNarrowDownSelect::IsLayerLabelsDone(int kind) const {
    const LabelPair& labels = GetLabels(kind);
    const auto done = [](const QZ2D::CLayerBase* layer, const char* label) {
        return !label || ui::HasLayerReached(layer, label);
    };
    return done(m_layers.GetLayer(0), labels.folderDone) && done(m_layers.GetLayer(1), labels.subDone);
}

// Places the highlight and the nine rows of one column around its anchor clip and fills them.
// Without the anchor the column is left as it is.
void CAppealCardNarrowDownSelect::RefreshColumn(int column, bool force) {
    const QZ2D::CLayerBase* layer = m_layers.GetLayer(column);
    const QZ2D::CMovieClip* anchor = layer ? layer->GetMovieClip("folder_usr") : nullptr;
    if (!anchor)
        return;
    // The anchor is placed by its middle.
    const QZ2D::PointF middle = ui::GetClipScreenCentre(*anchor);
    const QZ2D::Bounds bounds = anchor->GetScreenBounds();
    // A clip with some width gives its left edge; one without is placed by its middle.
    const QZ2D::Point at{static_cast<int>(bounds.Width() > 0 ? bounds.left : middle.x), static_cast<int>(middle.y)};
    const float centreY = middle.y;
    const bool groups = column == kGroupColumn;
    const float scroll = groups ? m_groupScroll : m_folderScroll;
    const int count =
        groups ? AppealCardFolders::kGroupCount : static_cast<int>(m_groups[m_currentGroup].folders.size());
    const int cursor = groups ? m_currentGroup : m_groups[m_currentGroup].cursor;
    const auto fill = [&](CAppealCardNarrowDownFolder& row, int index) {
        if (groups) {
            const Group& group = m_groups[index];
            row.SetContent(group.cardCount, AppealCardFolders::GetGroupName(group.id), group.id, -1,
                           static_cast<int>(group.folders.size()), force);
        } else {
            const Group& group = m_groups[m_currentGroup];
            if (group.folders.empty())
                return;
            row.SetContent(group.counts[index], AppealCardFolders::GetAppealCardFolderName(group.folders[index]),
                           group.id, group.folders[index], 0, force);
        }
    };

    CAppealCardNarrowDownFolder& selected = m_selected[column];
    const int rowHeight = selected.GetSize().height;
    selected.SetPosition(at.x, static_cast<int>(centreY) - rowHeight / 2);
    fill(selected, WrapIndex(cursor, count));
    // The whole part of the scroll picks the entries, and the fraction, from 0 up to 1, shifts the
    // rows. With a scroll of -0.67 the whole part is -1 and the fraction 0.33: the centre row
    // shows the entry before the cursor, 0.33 gaps above the centre, and the next row shows the
    // cursor's entry 0.67 gaps below it.
    const float whole = std::floor(scroll);
    for (int i = 0; i < kRows; ++i) {
        CAppealCardNarrowDownFolder& row = m_rows[column][i];
        fill(row, WrapIndex(static_cast<int>(whole) + cursor + i - kCentreRow, count));
        const float position = static_cast<float>(i - kCentreRow) - (scroll - whole);
        const float y = centreY + position * kRowGap;
        row.SetPosition(at.x, static_cast<int>(y) - rowHeight / 2);
        // A row fades out as it nears the centre, where the fixed highlight shows the cursor's
        // entry: 0 at the centre, full from one gap away.
        row.SetAlpha(std::abs(centreY - y) / kRowGap);
    }
}

// The rows are placed before the scroll decays, so the first frame after Move shows the full
// offset.
void CAppealCardNarrowDownSelect::Refresh(bool force) {
    RefreshColumn(kGroupColumn, force);
    RefreshColumn(kFolderColumn, force);
    m_groupScroll *= kScrollDecay;
    m_folderScroll *= kScrollDecay;
}

// An open panel lies over the picker's grid.
void CAppealCardNarrowDownSelect::SetOpenPriorities() {
    if (QZ2D::CLayerBase* frame = m_layers.GetLayer(0))
        frame->SetPriority(kOpenFramePriority);
    if (QZ2D::CLayerBase* sub = m_layers.GetLayer(1))
        sub->SetPriority(kSubFramePriority);
    for (auto* text : {&m_title, &m_page, &m_pageCount})
        text->SetPriority(kOpenFramePriority);
}

// The first frame returns early, so the done labels are first tested a frame after the new labels
// were set.
void CAppealCardNarrowDownSelect::StateFuncOpen() {
    const int kind = m_targetLevel == 1 ? kOpenGroups : kOpenFolders;
    if (m_runner.IsFirstFrameOfState()) {
        PlayLayerLabels(kind);
        // Counts are taken afresh when the panel opens, since favourites may have changed
        // meanwhile; entering a group reuses them.
        if (m_targetLevel == 1)
            CountCards();
        const int column = m_targetLevel == 1 ? kGroupColumn : kFolderColumn;
        SetOpenPriorities();
        m_selected[column].SetShown(true);
        for (auto& row : m_rows[column]) {
            row.SetShown(true);
            row.In();
        }
        Refresh(true);
        return;
    }
    Refresh(false);
    if (IsLayerLabelsDone(kind)) {
        m_level = m_targetLevel;
        m_runner.ChangeState(&CAppealCardNarrowDownSelect::StateFuncRest);
    }
}

// Below kScrollRest the scroll snaps to 0, so that no remainder is carried into the next move.
void CAppealCardNarrowDownSelect::StateFuncMove() {
    Refresh(false);
    float& scroll = m_level == 1 ? m_groupScroll : m_folderScroll;
    if (std::abs(scroll) < kScrollRest) {
        scroll = 0;
        m_runner.ChangeState(&CAppealCardNarrowDownSelect::StateFuncRest);
    }
}

// Level 2 to 1 plays the way back to the groups, level 1 to 0 closes the panel, and level 2 to 0
// does the first and then the second. In that last case the inner Close(true) starts the state
// again with m_level at 1, which runs out the group rows and selects kClosePanel.
void CAppealCardNarrowDownSelect::StateFuncClose() {
    const bool throughGroups = m_targetLevel == 1 || m_level == 2;
    const int kind = throughGroups ? kBackToGroups : kClosePanel;
    if (m_runner.IsFirstFrameOfState()) {
        PlayLayerLabels(kind);
        ShowTitle();
        Refresh(true);
        return;
    }
    // Going back to the groups alone ends once the folder column's opening labels are reached again.
    const bool done = IsLayerLabelsDone(m_targetLevel == 1 ? kOpenFolders : kind);
    Refresh(kind == kBackToGroups && IsLayerLabelsDone(kBackToGroups));
    if (!done)
        return;
    if (kind == kBackToGroups) {
        // Has to be set before the inner Close, which reads it to choose the column; with 2 still
        // in place the way back would be played again.
        m_level = 1;
        m_folderScroll = 0;
        m_selected[kFolderColumn].SetShown(false);
        if (m_targetLevel == 0) {
            Close(true);
            return;
        }
    } else {
        m_level = 0;
        m_groupScroll = m_folderScroll = 0;
        m_selected[kGroupColumn].SetShown(false);
    }
    m_runner.ChangeState(&CAppealCardNarrowDownSelect::StateFuncRest);
}

}  // namespace AppealCardSelectComponent
