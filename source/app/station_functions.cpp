#include "app/station_functions.h"

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "scene/station/arena_shop/arena_station_component.h"
#include "scene/station/halgene/halvorin_generator.h"

namespace {

/// The room's generator panel: the item generator, paid through the card entry's payment flow.
class ItemGeneratorRoomFunction final : public IMyRoomFunction {
public:
    explicit ItemGeneratorRoomFunction(CCardEntryWork& work) { m_generator.Init(work.payFlow.get()); }

    void Open() override { m_generator.Open(); }
    bool IsIdle() const override { return m_generator.IsIdle(); }
    void Update() override { m_generator.Update(); }
    void Draw() override { m_generator.Draw(); }
    bool HasSomethingToOffer() const override { return !m_generator.IsUnavailable(); }
    /// Until the player has opened it since the newest generator came.
    bool IsNew() const override {
        return gamedata::GetPlayerParam(Param::NewestSeenItemGenerator) <
               m_generator.GetItemTable().GetMaxGeneratorId();
    }

private:
    CHalvorinGeneratorComponent m_generator;
};

/// The room's arena-station panel: the shop of arena points.
class ArenaShopRoomFunction final : public IMyRoomFunction {
public:
    ArenaShopRoomFunction() { m_shop.Initialize(); }

    void Open() override { m_shop.Open(); }
    bool IsIdle() const override { return m_shop.IsIdle(); }
    void Update() override { m_shop.Update(); }
    void Draw() override { m_shop.Draw(); }
    /// The room shows the panel as sold out without an item to buy.
    bool HasSomethingToOffer() const override { return m_shop.HasAvailableItem(); }

private:
    // Asking for an item refreshes the items' flags.
    mutable CArenaStationComponent m_shop;
};

}  // namespace

namespace app {

std::unique_ptr<IMyRoomFunction> MakeStationRoomFunction(MyRoomPanelKind kind, CCardEntryWork& work) {
    switch (kind) {
        case MyRoomPanelKind::HalvorinGenerator: return std::make_unique<ItemGeneratorRoomFunction>(work);
        case MyRoomPanelKind::ArenaStation: return std::make_unique<ArenaShopRoomFunction>();
        default: return nullptr;
    }
}

}  // namespace app
