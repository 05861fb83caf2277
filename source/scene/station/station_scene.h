#pragma once

#include <memory>

#include "framework/base_scene.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"

class CmnSysOverlay;
class CStationGacha;
class CStationGachaSelect;
class CStationMenu;
class CStationPrismBreak;
class CStationPrismBreakSelect;

/// The station: a menu from which the player draws appeal cards or breaks prisms, with the balance on screen and the
/// countdown running. Four trips from the menu and back are allowed; the fifth, or the end of the countdown, closes
/// the shutter and ends the scene with 0.
class CStationScene final : public CBaseScene {
public:
    static constexpr int kMostReturns = 5;

    CStationScene();
    ~CStationScene() override;

    /// Counts a trip; false when the scene must end, with the countdown held at 0.
    bool ContinueCheck();

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncMenu();
    void StateFuncGachaSelect();
    void StateFuncShutter();
    void StateFuncGacha();
    void StateFuncPrismBreakSelect();
    void StateFuncPrismBreak();
    void StateFuncExit();

    /// Back from a function without a result: to the menu while the trips and the countdown allow, else out.
    void LeaveFunction();
    void BackToMenu();
    void UpdateLeds();
    void GiveDeveloperCredit();

    StateFuncRunner<CStationScene> m_runner;
    QZ2D::LayerPtr m_frameLayer;
    std::unique_ptr<CStationMenu> m_menu;
    std::unique_ptr<CStationGacha> m_gacha;
    std::unique_ptr<CStationGachaSelect> m_gachaSelect;
    std::unique_ptr<CStationPrismBreak> m_prismBreak;
    std::unique_ptr<CStationPrismBreakSelect> m_prismBreakSelect;
    CmnSysOverlay* m_overlay = nullptr;
    int m_returnCount = 0;
    int m_lastBeat = -1;
    bool m_attached = false;
};
