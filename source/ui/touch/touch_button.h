#pragma once

#include <functional>

#include "ui/touch/touch_manager.h"

/// A clip that reacts to touches.
class CMCTouchButton : public CMCManager, public CTouchManager {
public:
    using Function = std::function<void(CMCTouchButton&)>;

    /// Any may be empty.
    struct Functions {
        Function touched;
        Function slidOff;
        Function slidBack;
        Function released;  ///< Before either of the next two.
        Function tapped;
        Function abandoned;
    };

    /// Plays the label on the button's clip; empty for no label.
    static Function MakeLabelFunction(std::string_view label);
    /// "press" while a finger is on it and "release" when it goes.
    static Functions DefaultFunctions(Function tapped = {});

    /// Without an area it is the clip's bounds.
    CMCTouchButton(const QZ2D::CLayerBase* layer, std::string_view clipPath, Functions functions = DefaultFunctions(),
                   std::shared_ptr<const CTouchArea> area = nullptr);

    void Update() override;

private:
    Functions m_functions;
};

/// A button that also is selected or not, as its owner says.
class CSelectableMCTouchButton : public CMCTouchButton {
public:
    using SelectionFunction = std::function<void(CSelectableMCTouchButton&)>;

    struct SelectionFunctions {
        SelectionFunction selected;
        SelectionFunction unselected;
        SelectionFunction changed;  ///< After either.
    };

    CSelectableMCTouchButton(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                             SelectionFunctions selectionFunctions, Functions functions = {});

    /// `silent` calls none of the functions.
    void SetSelected(bool selected, bool silent = false);
    bool IsSelected() const { return m_selected; }
    /// Calls the function of the selection that it has, and not the change function.
    void ApplySelectionLook();

private:
    SelectionFunctions m_selectionFunctions;
    bool m_selected = false;
};

/// Shows its selection by two labels, and leaves the touches to its owner.
class CSelectableMCTouchButtonCallLabel : public CSelectableMCTouchButton {
public:
    CSelectableMCTouchButtonCallLabel(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                      std::string_view selectedLabel, std::string_view unselectedLabel);
};
