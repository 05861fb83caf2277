#pragma once

#include <memory>
#include <vector>

#include "network/service/progress_requests.h"
#include "platform/state_machine.h"
#include "qz2d/binders/ul_number_texture.h"
#include "scene/station/station_lamps.h"
#include "ui/component/menu_component.h"

class CStationGachaSelectPanel;
class CStationMenuGachaConfirmWindow;
namespace PleaseWaitFrame {
class CPleaseWaitFrame;
}

/// The choice of a generator group and a number of draws, its confirmation, and the purchase with the player's
/// station energy through the service. It ends with the group bought, or -1 for the exit and a time-up.
class CStationGachaSelect final : public CLayeredComponent {
public:
    static constexpr int kDefaultMaxDraws = 10;
    static constexpr int kMostMaxDraws = 30;

    CStationGachaSelect();
    ~CStationGachaSelect() override;

    bool Create(QZ2D::CLayerBase* topFrame, QZ2D::Priority priority);
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    void Open();
    bool IsDone() const { return m_done; }
    int GetDecidedGroup() const { return m_decidedGroup; }
    int GetDrawCount() const { return m_drawCount; }
    int GetMaxDraws() const { return m_maxDraws; }

    station::StationCountdown countdown;

private:
    enum class DecideStep { Confirm = 0, Choose = 1, Close = 2, Buy = 3, Failed = 4 };

    void StateEmpty() {}
    void StateIn();
    void StateSelect();
    void StateRefuse();
    void StateDecide();
    void StateTimeOut();
    void StateOut();

    void UpdateDrawCount(int index, bool immediate);
    void ShowDrawCount();
    void MoveColumn();
    void LeaveScreen();
    void OpenConfirmation();
    void Choose();
    void StartPurchase();
    void WaitForPurchase();
    void ShowFailedPurchase();
    int GetSelectedGroup() const;
    CStationGachaSelectPanel& GetSelectedPanel() const { return *m_panels[m_selected]; }

    StateFuncRunner<CStationGachaSelect> m_runner;
    CULNumberTexture m_drawNumber;
    std::vector<std::unique_ptr<CStationGachaSelectPanel>> m_panels;
    std::unique_ptr<CStationMenuGachaConfirmWindow> m_confirmWindow;
    std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> m_pleaseWait;
    QZ2D::CLayerBase* m_topFrame = nullptr;
    std::vector<int> m_entries;
    std::vector<int> m_drawCounts;
    network::PurchaseState m_purchase = network::PurchaseState::None;
    int m_drawnKind = -1;
    int m_drawnCount = 0;
    int m_choice = 0;
    int m_decidedGroup = -1;
    int m_selected = 0;
    float m_shownPos = 0;
    int m_panelX = 0;
    int m_panelY = 0;
    int m_drawCount = 0;
    int m_maxDraws = kDefaultMaxDraws;
    bool m_done = false;
};

namespace station {

/// The number of draws that event 6 allows, from 1 to 30; 10 without it.
int GetGachaMaxDraws();

}  // namespace station
