#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedata/settings/cabinet_blocks.h"
#include "qz2d/layers/layer.h"
#include "scene/test_menu/input_password.h"
#include "scene/test_menu/settings_page.h"

struct PrintHistoryEntry;
struct ZedizozCardEntry;

/// "PRINTER OPTIONS": whether the printer is used and the remaining cards shown, the printer's state, test prints
/// and reprints from the cabinet's history or from a member's, fetched with the card and its PIN.
class CPrinterOptionTestMenuScene final
    : public CSettingsTestMenuScene<CPrinterOptionTestMenuScene, gamedata::PrinterSettings> {
public:
    static constexpr int kRowCount = 41;

    CPrinterOptionTestMenuScene();

private:
    enum class PrintStep { Choose, Check, Error, NoRemain, Asking, Printing };
    enum class ReadStep { WaitCard, Inquiry, Pin, Login, History, Done, Failed };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    gamedata::PrinterSettings ReadValues() const override;
    gamedata::PrinterSettings FactoryValues() const override;
    bool SaveValues(const gamedata::PrinterSettings& values) override;
    void UpdateItemFlags() override;
    void DrawValue(int row, int y) override;
    const char* const* HelpOf(const Item& item) const override;
    void OnCursorMoved() override;

    void StateFuncUsePrinter();
    void StateFuncRemainDisplay();
    void StateFuncTestPrint();
    void StateFuncPaperInk();

    bool IsPrintingPossible() const;
    void RefreshStatus();
    void ApplyChoice();
    void LoadPreview();
    /// Queues the chosen card; false when no job could be queued.
    bool Print();
    void UpdateCardReading();
    void FailReading(int message);
    void DrawTestPrint();

    /// The history entry of the choice, and whether it is a member's.
    PrintHistoryEntry* ChosenEntry(bool* member = nullptr);
    int ChoiceCount() const;

    std::array<Item, kRowCount> m_itemTable;
    int m_choice = 0;
    int m_cardId = 0;
    const ZedizozCardEntry* m_card = nullptr;
    QZ2D::LayerPtr m_preview;
    std::string m_previewPackage;
    bool m_instructionsShown = false;
    int m_errorCode = 0;
    int m_printerState = 0;
    ReadStep m_readStep = ReadStep::WaitCard;
    std::uint32_t m_readFrames = 0;
    int m_message = 0;
    CInputPassword m_pin;
    std::uint32_t m_updates = 0;
};
