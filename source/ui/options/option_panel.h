#pragma once

#include <memory>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "ui/options/option_values.h"

/// One panel of the option select: it shows the stored value of its option as a lit item, a bar, a number or a
/// colour, and follows the value whenever it changes.
class COptionPanel {
public:
    /// `mode` 2 is the layout between tracks, whose panels stand further back.
    COptionPanel(OptionKind kind, int mode);

    void ShowInitialValue();
    void Update();
    void Draw() { m_text.Draw(); }

    const std::shared_ptr<QZ2D::CLayerBase>& GetLayer() const { return m_layer; }
    OptionKind GetKind() const { return m_kind; }

private:
    void Show(int value);
    void SelectItem(int item);
    void SelectColor(int item);
    void ShowVolume(int step);
    void ShowBar(std::string_view clip, int speed);
    void ShowOffset(int offset, bool inSteps);
    void SetEarlyLateColorTitle(bool on);

    std::shared_ptr<QZ2D::CLayerBase> m_layer;
    OptionKind m_kind;
    int m_shownValue = 0;
    int m_shownFixedSpeed = 0;
    CULKazariFontMcOff m_text;
};
