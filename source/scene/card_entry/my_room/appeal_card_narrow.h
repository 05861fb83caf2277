/*
 * Declares the folder wheel of the appeal-card picker: a row component, and the panel that owns
 * twenty of them, ten per column. The panel drives its rows through SetContent, SetPosition and
 * SetAlpha, while a row runs its own small state machine for coming in and going out. A user calls
 * Create, then Open, Move and Close with Update on each frame, and waits for IsAtRest before
 * asking for another level.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/my_room/appeal_card_folders.h"
#include "ui/component/menu_component.h"

namespace AppealCardSelectComponent {

/// One row of the narrowing's wheels: a name and the number of cards it holds.
class CAppealCardNarrowDownFolder final : public CMenuComponentBase {
public:
    enum class Kind { Plain = 0, Selected = 1 };

    // Started here as well as in Create, so that Update and IsAtRest have a state to work with
    // before Create.
    CAppealCardNarrowDownFolder() { m_runner.Start(this, &CAppealCardNarrowDownFolder::StateFuncRest); }

    void Create(Kind kind, QZ2D::Priority priority);
    void Release() override;
    void Update() override;
    void Draw() override;
    void SetPosition(int x, int y) override;

    void SetContent(std::uint32_t count, const std::string& name, int group, int folder, int folderCount, bool force);
    void SetAlpha(float alpha);
    void SetClip(const QZ2D::Rect& rect);
    void SetShown(bool shown);
    QZ2D::Size GetSize() const;

    void In() { m_runner.ChangeState(&CAppealCardNarrowDownFolder::StateFuncIn); }
    void Out() { m_runner.ChangeState(&CAppealCardNarrowDownFolder::StateFuncOut); }
    bool IsAtRest() const { return m_runner.Is(&CAppealCardNarrowDownFolder::StateFuncRest); }

    void StateFuncRest() {}
    void StateFuncIn();
    void StateFuncOut();

private:
    StateFuncRunner<CAppealCardNarrowDownFolder> m_runner;
    CLayerSet m_layers;
    CULKazariFontMcOff m_name;
    CULKazariFontMcOff m_count;
    // What SetContent wrote last, -1 for nothing yet; Release leaves both as they are.
    int m_shownGroup = -1;
    int m_shownFolder = -1;
};

/// Narrows the picker's cards by folder: a wheel of the five groups, and of the folders of the group that is
/// entered. Levels: 0 closed, 1 groups, 2 folders.
class CAppealCardNarrowDownSelect final : public CMenuComponentBase {
public:
    // Goes with kCentreRow in the source file: nine rows put index 4 in the middle.
    static constexpr int kRows = 9;

    CAppealCardNarrowDownSelect() { m_runner.Start(this, &CAppealCardNarrowDownSelect::StateFuncRest); }
    ~CAppealCardNarrowDownSelect() override;

    bool Create(int initialFolder);
    void Release() override;
    void Update() override;
    void Draw() override;
    void SetVisible(bool visible) override;

    /// False for a group of one folder, and at level 2.
    bool Open();
    // Positive counts go forward; 0 changes nothing and returns false.
    bool Move(int count);
    // True goes down to level 0, false goes back one level.
    void Close(bool complete);
    void PlayLabel(std::string_view label);

    bool IsAtRest() const { return m_runner.Is(&CAppealCardNarrowDownSelect::StateFuncRest); }
    int GetLevel() const { return m_level; }
    /// The folder under the current group's cursor.
    int GetChosenFolder() const;
    bool IsCurrentGroupOpenable() const;
    void SetPageTexts(int page, int pages);

    void StateFuncRest() {}
    void SetOpenPriorities();
    void StateFuncOpen();
    void StateFuncMove();
    void StateFuncClose();

private:
    struct Group {
        int id = -1;
        std::uint32_t cardCount = 0;
        std::vector<int> folders;
        // Runs parallel to folders: counts[i] belongs to folders[i].
        std::vector<std::uint32_t> counts;
        // Index into folders, kept while another group is current.
        int cursor = 0;
    };

    void CountCards();
    void Refresh(bool force);
    void RefreshColumn(int column, bool force);
    void PlayLayerLabels(int kind);
    bool IsLayerLabelsDone(int kind) const;
    void ShowTitle();

    StateFuncRunner<CAppealCardNarrowDownSelect> m_runner;
    CLayerSet m_layers;
    std::array<CAppealCardNarrowDownFolder, 2> m_selected;
    std::array<std::array<CAppealCardNarrowDownFolder, kRows>, 2> m_rows;
    CULKazariFontMcOff m_title;
    CULKazariFontMcOff m_page;
    CULKazariFontMcOff m_pageCount;
    std::array<Group, scene::AppealCardFolders::kGroupCount> m_groups;
    int m_currentGroup = 0;
    // Offset in rows that is still to be scrolled away; it decays to 0.
    float m_groupScroll = 0;
    float m_folderScroll = 0;
    int m_level = 0;
    // Where a running level change leads; m_level follows when it has finished.
    int m_targetLevel = 0;
};

}  // namespace AppealCardSelectComponent
