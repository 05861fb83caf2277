#pragma once

#include <string>
#include <string_view>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"

/// Empty above class 9.
std::string GetKelvanceClassEmblemName(int kelvanceClass);
/// Empty outside 0 to 39.
std::string GetKelvanceStarName(int starIndex);

/// The player's rating, in thousandths, with its class and star, on a clip of the owner's layer; it also plays the
/// rise to a new value. While the service has the rating switched off it shows nothing.
class CKelvanceComponent {
public:
    enum class Style { Small = 0, Medium = 1, Single = 2 };
    enum class ChangeKind { None, Rise, StarUp, ClassUp };

    static ChangeKind GetChangeKind(int oldValue, int newValue);
    /// From any thread: rasterises the figures of the rating in the style, so that the frame that first shows it only
    /// gives them their chips.
    static void PrepareGlyphs(Style style);
    /// From any thread: lays them out, so that the frame that first shows the rating gives them no chips either.
    static void LayOutFigures(Style style);

    CKelvanceComponent() = default;
    CKelvanceComponent(const CKelvanceComponent&) = delete;
    CKelvanceComponent& operator=(const CKelvanceComponent&) = delete;

    void Create(QZ2D::CLayerBase* layer, std::string_view clipPath, QZ2D::Priority textPriority, Style style,
                int value);
    void Release();
    /// Shows `shownValue` at rest.
    void Refresh();
    /// Plays the change from `shownValue`. Call it once, then wait for IsFinished.
    void SetValue(int newValue, QZ2D::Priority effectPriority);
    void Update();
    void Draw();

    bool IsStarted() const { return m_started; }
    bool IsFinished() const { return m_finished; }
    /// The first layer of the change effect; null until a change plays.
    QZ2D::CLayerBase* GetEffectLayer() const { return m_effectLayers.GetLayer(0); }
    const std::string& GetRiseText() const { return m_riseText.GetText(); }

    int shownValue = 0;

private:
    void StateIdle() {}
    void StateRise();
    void StateStarUp();
    void StateClassUp();
    void StateWaitVoice();

    bool CreateEffectLayers(ChangeKind kind);
    void StartRise(ChangeKind kind);
    void CountUp();
    void ShowStarStep();
    void ShowEmblem(int value);
    void ShowNewValue();
    bool HasEffectReached(std::string_view label) const;
    std::string IconPath(std::string_view child) const;

    StateFuncRunner<CKelvanceComponent> m_runner;
    bool m_enabled = false;
    bool m_started = false;
    bool m_finished = false;
    QZ2D::Priority m_effectPriority = 0;
    int m_newValue = 0;
    int m_scouterValue = 0;
    CLayerSet m_effectLayers;
    QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipPath;
    Style m_style = Style::Medium;
    CULKazariFontMcOff m_valueText;
    CULKazariFontMcOff m_riseText;
    CULKazariFontMcOff m_scouterText;
};
