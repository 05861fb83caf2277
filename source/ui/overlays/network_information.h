#pragma once

#include <array>

#include "framework/process.h"
#include "qz2d/layers/layer_set.h"

namespace gamedata {
struct EcoSettings;
}  // namespace gamedata

/// Lays notices over whatever scene runs: the shop's closing, the eco mode, the card generator, the service's ticker
/// and the warnings about camera and headphones.
class CNetworkInformation final : public CProcess {
public:
    bool Attach() override;
    void Detach() override;
    void Update() override;
    void Draw() override;

    bool IsEcoShown() const { return m_ecoShown; }

private:
    static constexpr int kWarningCount = 3;

    void UpdateClosingNotice();
    void UpdateEcoNotice();
    void UpdateGeneratorDisplay();
    void UpdateDeviceWarnings();

    CLayerSet m_notices;
    std::array<QZ2D::LayerPtr, kWarningCount> m_warnings;
    int m_ecoFrames = 0;
    bool m_ecoShown = false;
};

namespace ui {

/// `weekday` is 0 for Sunday.
bool IsInEcoPeriod(const gamedata::EcoSettings& eco, int weekday, std::uint32_t minuteOfDay);

}  // namespace ui
