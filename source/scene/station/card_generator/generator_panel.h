#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

class GeneratorTypeInfo;

namespace station {

/// The package of the printed-card generator's screens.
inline constexpr int kCardGeneratorPackage = 113;
inline constexpr int kCardGeneratorTextPackage = 114;

/// The clips of a generator's frame that show its pictures, its "new" mark and whether its set is complete.
struct GeneratorClipNames {
    std::string_view owned;
    std::string_view icon;
    std::string_view illustration;
    std::string_view isNew;
    std::string_view complete;
};

/// The player's power of a generator, in its own units.
int GetGeneratorPower(const GeneratorTypeInfo& entry);
/// The power as a share of the generator's maximum, 0 to 100 and beyond; 0 without a maximum.
int GetGeneratorPowerPercent(const GeneratorTypeInfo& entry, int power);
/// Whether the generator fills a gauge as it is used.
bool HasGenePower(const GeneratorTypeInfo& entry);
/// What each card of a batch does to the gene power that the player holds before it: a full gauge is spent by the
/// next card; below the maximum a logged-in player's card fills it by one, under flag 3 only when the card is held
/// already or repeats one before it in the batch.
std::vector<int> GetGenePowerChanges(const GeneratorTypeInfo& entry, int power, std::span<const int> cards,
                                     bool loggedIn, const std::function<bool(int)>& isHeld);
void SetGeneratorClips(QZ2D::CLayerBase* layer, const GeneratorClipNames& names, const GeneratorTypeInfo& entry);
/// Moves the gauge clip to the power, or to its "max" label once the power is full.
void ShowGenePowerGauge(QZ2D::CLayerBase* layer, std::string_view clipPath, const GeneratorTypeInfo& entry);

/// Where a panel of the list stands for its distance from the list position, in panels.
int GetPanelY(float distance);

/// One entry of the generator list: a small frame with the generator's title, its owned cards and its power.
class GeneratorPanel {
public:
    enum class State { Hidden = 0, Entering = 2, Placed = 3, Leaving = 4 };
    static constexpr int kX = 540;

    /// Rebuilds the panel when it shows another generator. `placed` puts a new one at rest at once.
    void Bind(const GeneratorTypeInfo& entry, int y, bool placed);
    void Unbind();
    void Leave();
    void Update();
    /// With the fade of its distance from the middle of the list.
    void Draw();

    bool IsBound() const { return m_layer != nullptr; }
    const GeneratorTypeInfo* GetEntry() const { return m_entry; }
    void SetY(int y) { m_y = y; }

private:
    enum Text { Title, Owned, Power };

    State m_state = State::Hidden;
    QZ2D::LayerPtr m_layer;
    const GeneratorTypeInfo* m_entry = nullptr;
    int m_y = -1024;
    bool m_visible = false;
    std::array<CULKazariFontMcOff, 3> m_texts;
};

/// The picture that explains how the generator draws, or empty when none is shown: with room for a single card only
/// a generator that prefers the cards a card player lacks explains itself.
std::string_view GetGeneratorExplanation(const GeneratorTypeInfo& entry, int maxCount, bool cardLogin);

}  // namespace station
