#pragma once

#include <cstdint>
#include <string_view>

#include "scene/card_entry/windows/card_entry_window.h"

namespace CardEntryComponent {

enum class YesNoChoice : std::uint32_t { None = 0, Yes = 1, No = 2 };

/// A question on a card-entry layout with the common yes/no cursor on its "yes_no_usr".
template <class Window>
class CCardEntryYesNoWindow : public CCardEntryWindow<Window> {
public:
    void Draw() override;

    /// Clears the choice first.
    void Open();
    /// Only from the shown or the deciding state.
    void Close();
    /// Plays the cursor sound whenever the choice changes.
    void SetChoice(YesNoChoice choice);
    void Decide() { this->m_runner.ChangeState(&CCardEntryYesNoWindow::StateFuncDecide); }
    YesNoChoice GetChoice() const { return m_choice; }

protected:
    bool CreateYesNoWindow(std::string_view layout, QZ2D::Priority priority);

private:
    friend Window;
    QZ2D::CLayerBase* GetCursorLayer() const { return this->GetLayer(kCursorRow); }
    QZ2D::CLayerBase* GetLayoutLayer() const { return this->GetLayer(kLayoutRow); }

    void StateFuncYesNoOpen();
    void StateFuncDecide();
    void StateFuncYesNoClose();

    static constexpr int kCursorRow = 0;
    static constexpr int kLayoutRow = 1;

    YesNoChoice m_choice = YesNoChoice::None;
};

/// The terms of the service.
class CCardEntryAgreement final : public CCardEntryYesNoWindow<CCardEntryAgreement> {
public:
    static constexpr std::string_view kName = "CCardEntryAgreement";
    bool Initialize(QZ2D::Priority priority) override { return CreateYesNoWindow("entry_04", priority); }
};

/// Whether a new player takes over the data of an earlier edition.
class CCardEntryDataInheritance final : public CCardEntryYesNoWindow<CCardEntryDataInheritance> {
public:
    static constexpr std::string_view kName = "CCardEntryDataInheritance";
    bool Initialize(QZ2D::Priority priority) override { return CreateYesNoWindow("entry_10", priority); }
};

}  // namespace CardEntryComponent
