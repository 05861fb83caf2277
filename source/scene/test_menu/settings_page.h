#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "host/zel/log.h"
#include "platform/state_machine.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/test_menu_base.h"

// The flags of a settings row.
inline constexpr std::uint32_t ITEM_HIDDEN = 1;    ///< Drawn as an empty line.
inline constexpr std::uint32_t ITEM_DISABLED = 2;  ///< Drawn grey.
inline constexpr std::uint32_t ITEM_SPACER = 4;    ///< An empty line that is never chosen.
inline constexpr std::uint32_t ITEM_LABEL = 8;     ///< Drawn, with its value, but never chosen.

/// A row of a settings page, with the state that runs while the cursor is on it.
template <class Page>
struct TestMenuItem {
    const char* name;
    void (Page::*state)();
    std::uint32_t flags;
};

/// A page that edits a working copy of some settings: value rows, FACTORY SETTINGS, SAVE AND EXIT and EXIT, and
/// the question when leaving with a change. `Values` compares by value; the page reads and writes the real records.
template <class Page, class Values>
class CSettingsTestMenuScene : public CBaseTestMenuScene {
protected:
    using Item = TestMenuItem<Page>;
    using State = typename StateFuncRunner<Page>::State;

    /// The record's values as they are stored now.
    virtual Values ReadValues() const = 0;
    virtual Values FactoryValues() const = 0;
    /// Writes and saves them; false when a record could not be saved.
    virtual bool SaveValues(const Values& values) = 0;
    /// Hides or shows the rows that depend on the values.
    virtual void UpdateItemFlags() {}
    /// The value column of a row.
    virtual void DrawValue(int row, int y) = 0;
    /// Where the first row is drawn.
    virtual int FirstRowY() const { return test_menu::TestMenuLayout::kListY; }
    /// Where a row is drawn that takes the given line of the list.
    virtual int RowY(int /*row*/, int line) const {
        return FirstRowY() + test_menu::TestMenuLayout::kLineHeight * line;
    }
    /// Where a row's label begins.
    virtual int LabelX(int /*row*/) const { return test_menu::TestMenuLayout::kListX; }
    /// A row's label, in the menu's font unless the page sets its rows as its other texts.
    virtual void DrawLabel(int row, const char* name, int y, const QZ2D::ColorF& color) {
        FontManager::PrintEx(LabelX(row), y, color, test_menu::TestMenuFontOf(name), TextAlign::kLeft, "%s", name);
    }
    /// The colour of a label that is neither grey nor under the cursor.
    virtual const QZ2D::ColorF& LabelColor(int /*row*/) const { return test_menu::TestMenuColor::kNormal; }
    /// What EXIT asks when something has changed.
    virtual const char* UnsavedQuestion() const { return "YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?"; }
    /// When not null, a change is saved only once this too has been answered YES; NO goes back to the rows.
    virtual const char* ConfirmQuestion() const { return nullptr; }
    /// The message under the rows, centred on the message line in the menu's font unless the page sets it otherwise.
    virtual void DrawMessage(const char* text, const QZ2D::ColorF& color) {
        test_menu::DrawTestMenuMessage(text, color);
    }
    /// A removed row takes no line.
    virtual bool IsRemoved(int /*row*/) const { return false; }
    /// Value help on value rows, action help on the action rows.
    virtual const char* const* HelpOf(const Item& item) const {
        const bool action = item.state == &CSettingsTestMenuScene::StateFuncFactory ||
                            item.state == &CSettingsTestMenuScene::StateFuncSaveAndExit ||
                            item.state == &CSettingsTestMenuScene::StateFuncExit;
        return action ? test_menu::kActionHelp : test_menu::kValueHelp;
    }

    /// The page's own copy of its table, whose flags change, and its title.
    void StartPage(const char* title, std::span<Item> items) {
        m_items = items;
        SetTitle(title);
        SetCaption(nullptr);
        SetThirdLine(nullptr);
        TestMenuKeyTrigger = 0;
        m_working = m_original = ReadValues();
        m_cursor = 0;
        UpdateItemFlags();
        while (!IsSelectable(m_items[m_cursor]) && m_cursor + 1 < static_cast<int>(m_items.size()))
            ++m_cursor;
        m_runner.Start(static_cast<Page*>(this), m_items[m_cursor].state);
        SetHelpLines(HelpOf(m_items[m_cursor]));
    }

    void OnUpdate(bool childReturned, const framework::SceneValue& result) override {
        CBaseTestMenuScene::OnUpdate(childReturned, result);
        m_runner.Update();
    }

    void OnDraw() override {
        CBaseTestMenuScene::OnDraw();
        int line = 0;
        for (int row = 0; row < static_cast<int>(m_items.size()); ++row) {
            if (IsRemoved(row))
                continue;
            const Item& item = m_items[row];
            const int y = RowY(row, line++);
            if (item.flags & (ITEM_HIDDEN | ITEM_SPACER))
                continue;
            const QZ2D::ColorF& color = item.flags & ITEM_DISABLED ? test_menu::TestMenuColor::kDisabled
                                        : row == m_cursor          ? test_menu::TestMenuColor::kCursor
                                                                   : LabelColor(row);
            DrawLabel(row, item.name, y, color);
            DrawValue(row, y);
        }
        if (m_message)
            DrawMessage(m_message, *m_messageColor);
        m_listLines = line;
    }

    /// The lines that the list took when it was last drawn.
    int GetListLines() const { return m_listLines; }

    /// Moves the cursor on BT-B or TEST and back on BT-A. True when a key moved it.
    bool MoveCursorByKeys() {
        using namespace TestMenuKey;
        if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST))
            MoveCursor(1);
        else if (TestMenuKeyRepeat & KEY_BT_A)
            MoveCursor(-1);
        else
            return false;
        return true;
    }

    /// After the cursor keys: +1 for BT-D or SERVICE, -1 for BT-C, else 0.
    int ValueKeyDirection() {
        using namespace TestMenuKey;
        if (MoveCursorByKeys())
            return 0;
        if (TestMenuKeyRepeat & (KEY_BT_D | KEY_SERVICE))
            return 1;
        return TestMenuKeyRepeat & KEY_BT_C ? -1 : 0;
    }

    /// The value one step on in first..last, wrapping at both ends.
    static int StepWrapped(int value, int direction, int first, int last) {
        const int next = value + direction;
        return next > last ? first : next < first ? last : next;
    }

    /// The message stays until the next is set; null clears it.
    void SetMessage(const char* text, const QZ2D::ColorF& color = test_menu::TestMenuColor::kNormal) {
        m_message = text;
        m_messageColor = &color;
    }

    // The three action rows.
    void StateFuncFactory() {
        if (MoveCursorByKeys() || !(TestMenuKeyTrigger & (TestMenuKey::KEY_START | TestMenuKey::KEY_SERVICE)))
            return;
        m_working = FactoryValues();
        UpdateItemFlags();
    }

    void StateFuncSaveAndExit() { RunSaveStep(m_runner.template GetStep<SaveStep>()); }

    void StateFuncExit() {
        const SaveStep step = m_runner.template GetStep<SaveStep>();
        if (step != SaveStep::Choose) {
            RunSaveStep(step);
        } else if (!MoveCursorByKeys() && (TestMenuKeyTrigger & (TestMenuKey::KEY_START | TestMenuKey::KEY_SERVICE))) {
            if (m_working == m_original) {
                Return();
                return;
            }
            OpenPrompt(UnsavedQuestion());
            m_runner.ChangeStep(SaveStep::Asking);
        }
    }

    /// Moves to the next selectable row that way, wrapping at both ends.
    void MoveCursor(int direction) {
        const int count = static_cast<int>(m_items.size());
        const int start = m_cursor;
        int next = start;
        do {
            next = (next + direction + count) % count;
        } while (next != start && !IsSelectable(m_items[next]));
        if (next == start)
            return;
        m_cursor = next;
        if (m_items[next].state)
            m_runner.ChangeState(m_items[next].state);
        OnCursorMoved();
        SetHelpLines(HelpOf(m_items[next]));
    }
    /// After the cursor has moved to another row.
    virtual void OnCursorMoved() {}

    StateFuncRunner<Page> m_runner;
    Values m_working{};
    Values m_original{};
    int m_cursor = 0;

private:
    enum class SaveStep { Choose, Asking, Confirming, Saving, NotSaved, NoModification };

    void RunSaveStep(SaveStep step) {
        switch (step) {
            case SaveStep::Choose:
                if (!MoveCursorByKeys() && (TestMenuKeyTrigger & (TestMenuKey::KEY_START | TestMenuKey::KEY_SERVICE)))
                    ConfirmAndSave();
                break;
            case SaveStep::Confirming:
                if (IsPromptOpen())
                    break;
                if (IsYesChosen())
                    Save();
                else
                    m_runner.ChangeStep(SaveStep::Choose);
                break;
            case SaveStep::Asking:
                if (IsPromptOpen())
                    break;
                if (IsYesChosen()) {
                    ConfirmAndSave();
                } else {
                    SetMessage("NO MODIFICATION");
                    m_runner.ChangeStep(SaveStep::NoModification);
                }
                break;
            case SaveStep::Saving:
            case SaveStep::NotSaved:
            case SaveStep::NoModification:
                if (m_runner.GetFramesInStep() >= test_menu::TestMenuLayout::kMessageFrames)
                    Return();
                break;
        }
    }

    void ConfirmAndSave() {
        if (const char* question = ConfirmQuestion(); question && !(m_working == m_original)) {
            OpenPrompt(question);
            m_runner.ChangeStep(SaveStep::Confirming);
        } else {
            Save();
        }
    }

    void Save() {
        if (SaveValues(m_working)) {
            m_original = m_working;
            SetMessage("NOW SAVING", test_menu::TestMenuColor::kCursor);
            m_runner.ChangeStep(SaveStep::Saving);
        } else {
            zel_log_warning("TestMenu", "%s: the settings were not saved", m_items[m_cursor].name);
            SetMessage(test_menu::kNotSavedMessage, test_menu::TestMenuColor::kCursor);
            m_runner.ChangeStep(SaveStep::NotSaved);
        }
    }

    static bool IsSelectable(const Item& item) {
        return !(item.flags & (ITEM_SPACER | ITEM_DISABLED | ITEM_HIDDEN | ITEM_LABEL));
    }

    std::span<Item> m_items;
    int m_listLines = 0;
    const char* m_message = nullptr;
    const QZ2D::ColorF* m_messageColor = &test_menu::TestMenuColor::kNormal;
};
