/*
 * Fits the adventure's map select and its result walk to the interfaces of the scenes that host
 * them. InstallEventModes gives those scenes callbacks; when a scene calls one, it gets an adapter
 * that passes the scene's calls on to the component inside. Room panels of other kinds go on to
 * the station functions. The walk's adapter borrows the result's pop-up, which has to outlive it.
 */
#include "app/event_modes.h"

#include <memory>
#include <utility>

#include "app/station_functions.h"
#include "game/world/game_preview.h"
#include "gamedata/adventure/map_progress.h"
#include "scene/card_entry/my_room/my_room_functions.h"
#include "scene/events/adventure/map_select.h"
#include "scene/events/adventure/unlock_window.h"
#include "scene/events/walk/adventure_walk.h"
#include "scene/events/walk/walk_board.h"
#include "scene/music_select/lane_preview.h"
#include "scene/result/standard/adventure_result_popup.h"
#include "scene/result/total/adventure_walk.h"
#include "ui/adventure/adventure_character.h"
#include "ui/preview/lane_preview_factory.h"

namespace {

/// The room's adventure panel: the map select, which leaves the room's progress panel to the room.
class AdventureRoomFunction final : public scene::IMyRoomFunction {
public:
    // Each call sets the mark afresh: two new maps and no new character give true, and two empty
    // lists clear it. Open passes no lists on, so the map select gets them only here.
    void TakeAdventureStart(const scene::AdventureStart& start) override {
        m_mapSelect.Init(start.newMaps, start.newCharacters);
        m_new = !start.newMaps.empty() || !start.newCharacters.empty();
    }
    void Open() override {
        // The mark goes out when the panel opens, not when it closes, and stays out until the next
        // adventure start brings something new.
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

/// The result's pop-up, as the walk opens it.
class ShortFormPopUp final : public PawletAdventure::TotalResult::IPawAdvShortFormPopUp {
public:
    explicit ShortFormPopUp(PawletAdventureResultPopUp& popUp) : m_popUp(popUp) {}
    void Open() override { m_popUp.Start(); }
    bool IsIdle() const override { return m_popUp.IsIdle(); }
    void Update() override { m_popUp.Update(); }

private:
    PawletAdventureResultPopUp& m_popUp;
};

/// The total result's walk.
class AdventureWalk final : public scene::ITotalResultAdventure {
public:
    // In the body m_popUp is the adapter, not the result's own pop-up. The walk keeps a pointer to
    // this member, so the object must stay at one address; the factory's unique_ptr sees to that.
    explicit AdventureWalk(PawletAdventureResultPopUp& popUp) : m_popUp(popUp), m_walk(&m_popUp) {}
    void Start(const std::vector<scene::AdventurePower>& powers) override {
        // The scene's powers are copied into the walk's own entry type. With no powers the walk
        // still starts, with an empty list.
        std::vector<PawletAdventure::TotalResult::PawAdvPowerEntry> entries;
        for (const scene::AdventurePower& power : powers)
            entries.push_back({power.kind, power.moves, power.name});
        m_walk.Start(entries);
    }
    bool IsRunning() const override { return m_walk.IsRunning(); }
    void Update() override { m_walk.Update(); }
    void Draw() override { m_walk.Draw(); }

private:
    // Must stay declared before m_walk: members are built in this order and destroyed in reverse,
    // so the pop-up adapter is there for the walk's whole life.
    ShortFormPopUp m_popUp;
    PawletAdventure::TotalResult::PawAdvWalk m_walk;
};

}  // namespace

namespace app {

void InstallEventModes() {
    ui::SetLanePreviewFactory(
        [](ui::ILanePreview::Callbacks callbacks) {
            return std::make_shared<MusicSelectComponent::CMusicSelectLanePreview>(std::move(callbacks));
        },
        Game::GamePreview::Prepare);
    scene::SetTotalResultAdventureFactory(
        [](PawletAdventureResultPopUp& popUp) { return std::make_unique<AdventureWalk>(popUp); });
    scene::SetAdventureMapPackageList(PawletAdventure::TotalResult::GetTotalResultPackageIds);
    // The first callback makes a panel, the second loads ahead for it. The first needs its written
    // return type because its branches return different pointer types.
    scene::SetMyRoomFunctionFactory(
        [](MyRoomPanelKind kind, CCardEntryWork& work) -> std::unique_ptr<scene::IMyRoomFunction> {
            if (kind == MyRoomPanelKind::Adventure)
                return std::make_unique<AdventureRoomFunction>();
            return MakeStationRoomFunction(kind, work);
        },
        [](MyRoomPanelKind kind) {
            // The map select's unlock window and character, made in the frame that builds the room, then find their
            // packages.
            if (kind == MyRoomPanelKind::Adventure) {
                PawletAdventure::PawletAdventureUnlockWindow::LoadPackages();
                // The character is read at this moment, so the packages are those of whoever is
                // selected when the room prepares.
                PawletAdventure::PawletAdventureCharacter::LoadPackages(PawletAdventure::GetSelectedCharacter());
            }
            // Reached for the adventure too, as the block above does not return.
            PrepareStationRoomFunction(kind);
        });
}

}  // namespace app
