#pragma once

#include <memory>

#include "platform/state_machine.h"
#include "scene/station/station_lamps.h"
#include "ui/component/menu_component.h"

class CStationGachaUnlockItem;
namespace PleaseWaitFrame {
class CPleaseWaitFrame;
}

/// One draw of the gacha after its purchase: the group's animation with the cabinet's lights, the drawn appeal cards
/// to browse with the knobs, and at the end the cards become the player's.
class CStationGacha final : public CLayeredComponent {
public:
    static constexpr int kGroups = 5;

    CStationGacha();
    ~CStationGacha() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    /// With `group` and `drawCount` set.
    void Start(CmnSysOverlay* countdown);
    bool IsDone() const { return m_done; }

    int group = 0;
    int drawCount = 0;

private:
    void StateEmpty() {}
    void StateIntro();
    void StateWait();
    void StateDraw();
    void StateBrowse();
    void StateLampsOff();
    void StateEnd();

    void AddDrawnCards();
    /// The cards are the player's once drawn, whether or not the animation could be shown.
    void OpenDrawnCards();
    void ShowWaitingLights() const;
    void ShowBrowseLights() const;
    void ShowRainbowLights(float brightness) const;
    void BrowseCards();
    QZ2D::CLayerBase* GetCardLayer() const { return GetLayer(0); }
    QZ2D::CLayerBase* GetTopLayer() const { return GetLayer(1); }

    StateFuncRunner<CStationGacha> m_runner;
    std::unique_ptr<CStationGachaUnlockItem> m_unlockItem;
    std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> m_pleaseWait;
    station::StationCountdown m_countdown;
    int m_extraSeconds = 0;
    bool m_opened = false;
    bool m_done = false;
};

namespace station {

/// The brightness of the lights at the end of a draw: from 1 at the start of the "end_decide" section to 0 at its end.
float GetGachaEndBrightness(std::uint32_t frame, std::uint32_t sectionStart, std::uint32_t sectionEnd);

}  // namespace station
