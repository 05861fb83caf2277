#include "app/event_modes.h"

#include <memory>

#include "app/station_functions.h"
#include "scene/card_entry/my_room/my_room_functions.h"
#include "scene/events/adventure/map_select.h"

namespace {

/// The room's adventure panel: the map select, which leaves the room's progress panel to the room.
class AdventureRoomFunction final : public IMyRoomFunction {
public:
    void TakeAdventureStart(const AdventureStart& start) override {
        m_mapSelect.Init(start.newMaps, start.newCharacters);
        m_new = !start.newMaps.empty() || !start.newCharacters.empty();
    }
    void Open() override {
        m_new = false;
        m_mapSelect.Open();
    }
    bool IsIdle() const override { return m_mapSelect.IsIdle(); }
    void Update() override { m_mapSelect.Update(); }
    void Draw() override { m_mapSelect.Draw(); }
    bool HasSomethingToOffer() const override { return true; }
    bool IsNew() const override { return m_new; }

private:
    PawletAdventure::CMapSelectComponent m_mapSelect;
    bool m_new = false;
};

}  // namespace

void InstallEventModes() {
    SetMyRoomFunctionFactory([](MyRoomPanelKind kind, CCardEntryWork& work) -> std::unique_ptr<IMyRoomFunction> {
        if (kind == MyRoomPanelKind::Adventure)
            return std::make_unique<AdventureRoomFunction>();
        return MakeStationRoomFunction(kind, work);
    });
}
