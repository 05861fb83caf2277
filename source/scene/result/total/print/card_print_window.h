#pragma once

#include "ui/component/component_2d.h"

namespace scene {

/// What the window of the printer shows while the total result waits for printed cards.
enum class CardPrintWindowKind { None = 0, PrinterError = 1, Generating = 2 };

}  // namespace scene

/// From the suspended print jobs: none, an error, or cards that are still being made.
scene::CardPrintWindowKind GetCardPrintWindowKind();

/// The window that says that cards are being generated, or what went wrong with the printer. It stays open until
/// the owner steps it on.
class CGeneratorError_OLD : public C2DComponent {
public:
    static constexpr int kOpenStep = 1;
    static constexpr int kShownStep = 2;

    void NextStep() override;
    /// Every frame: the text of the current kind, then the window's own update.
    void UpdateText();
    bool IsShown() const { return GetStep() == kShownStep; }
};
