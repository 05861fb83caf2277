#pragma once

#include <array>
#include <memory>
#include <optional>

#include "framework/pjo_base_scene.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/my_room/adventure_start.h"
#include "scene/card_entry/my_room/my_room_panels.h"

class CAppealCardSelect;
class CCardEntryWork;
class CCharacterSelectComponent;
class CCrewComponentBase;
class CYesNoWindow;

namespace scene {
class IMyRoomFunction;
}
namespace PawletAdventure {
class CMyRoomProgressView;
}

/// The hub that a player passes between card entry and music select: seven panels, a cursor and the navigator.
/// START on a panel opens its picker, and on the start panel (or when the countdown ends) leaves, after asking a
/// first-time player about the tutorial. It ends with 0; the choice of the tutorial is left in the work.
class CMyRoomScene final : public CPJOBaseScene {
public:
    CMyRoomScene();
    ~CMyRoomScene() override;
    /// The packages and windows of card entry outlast the room: card entry lets go of them when the room returns.
    void OnDetach() override { CPJOBaseScene::OnDetach(false); }

private:
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    void OnLoading() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnDraw() override;
    void OnSceneDetach(bool releaseLayers) override;

    void StateFuncInit();
    void StateFuncSelect();
    void StateFuncDecide();
    void StateFuncAppealCard();
    void StateFuncCharacterSelect();
    void StateFuncArenaStation();
    void StateFuncAdventure();
    void StateFuncHalvorinGenerator();
    void StateFuncZedizozCard();
    void StateFuncTutorialConfirm();
    void StateFuncExit();

    QZ2D::CLayerBase* GetRoom() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetCursor() const { return m_layers.GetLayer(1); }
    void RefreshPanels();
    void WriteDescription();
    void MoveCursorLayer();
    void LimitAgingStart(int frames);
    void MakeFunctions();
    bool HasAdventurePanel() const;
    scene::IMyRoomFunction* FindFunction(MyRoomPanelKind kind) const;
    /// Opens the panel's function and waits until it is idle; without one the room goes on at once.
    void RunFunction(MyRoomPanelKind kind);
    void WriteEventDays(int slot);
    void ShowNewBadges();

    StateFuncRunner<CMyRoomScene> m_runner;
    std::shared_ptr<CCardEntryWork> m_work;
    CLayerSet m_layers;
    scene::MyRoomPanels m_panels;
    /// Worked out once the load has ended, when the adventure panel is enabled.
    std::optional<scene::AdventureStart> m_adventureStart;
    CULKazariFontMcOff m_description;
    std::array<CULKazariFontMcOff, scene::kMyRoomPanels> m_notices;
    CULKazariFontMcOff m_eventDays;
    int m_panelCount = 0;
    int m_cursorIndex = scene::kMyRoomStartSlot;
    bool m_cursorMoving = false;
    /// Whether the room has logged, since it last opened, that it takes the choice.
    bool m_readyLogged = false;
    bool m_firstVisitToday = false;
    bool m_adventureFirst = false;
    bool m_endRequested = false;
    std::shared_ptr<CCrewComponentBase> m_navigator;
    std::unique_ptr<CAppealCardSelect> m_appealCardSelect;
    std::unique_ptr<CCharacterSelectComponent> m_characterSelect;
    std::unique_ptr<CYesNoWindow> m_yesNo;
    std::unique_ptr<PawletAdventure::CMyRoomProgressView> m_progressView;
    /// By slot; only the functions that other parts of the game provide, each when its panel wants it.
    std::array<std::unique_ptr<scene::IMyRoomFunction>, scene::kMyRoomPanels> m_functions;
};
