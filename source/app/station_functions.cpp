#include "app/station_functions.h"

#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "io/input.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "scene/station/arena_shop/arena_station_component.h"
#include "scene/station/card_generator/generator_select_component.h"
#include "scene/station/halgene/halvorin_generator.h"
#include "ui/component/menu_input.h"
#include "ui/overlays/system_overlay.h"

namespace {

/// The printed-card generator's priority among the parts of the room.
constexpr QZ2D::Priority kCardGeneratorPriority = 30;

/// The room's generator panel: the item generator, paid through the card entry's payment flow.
class ItemGeneratorRoomFunction final : public scene::IMyRoomFunction {
public:
    explicit ItemGeneratorRoomFunction(CCardEntryWork& work) { m_generator.Init(work.payFlow.get()); }

    void Open() override { m_generator.Open(); }
    bool IsIdle() const override { return m_generator.IsIdle(); }
    void Update() override { m_generator.Update(); }
    void Draw() override { m_generator.Draw(); }
    bool HasSomethingToOffer() const override { return !m_generator.IsUnavailable(); }
    /// Until the player has opened it since the newest generator came.
    bool IsNew() const override {
        return gamedata::GetPlayerParam(gamedata::Param::NewestSeenItemGenerator) <
               m_generator.GetItemTable().GetMaxGeneratorId();
    }

private:
    CHalvorinGeneratorComponent m_generator;
};

/// The room's arena-station panel: the shop of arena points.
class ArenaShopRoomFunction final : public scene::IMyRoomFunction {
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

/// The room's printed-card panel: the card generators, paid through the card entry's payment flow.
class CardGeneratorRoomFunction final : public scene::IMyRoomFunction {
public:
    explicit CardGeneratorRoomFunction(CCardEntryWork& work) {
        m_created = m_generator.Create(work.payFlow.get(), kCardGeneratorPriority);
    }

    void Open() override { m_generator.Open(); }
    bool IsIdle() const override { return m_generator.IsClosed(); }
    void Update() override {
        if (!m_generator.IsClosed()) {
            const CmnSysOverlay* overlay = CmnSysOverlay::Find();
            m_generator.SetInputs({
                .countDelta = IOUtility::GetKnobDelta(IO::Knob::Left),
                .scrollDelta = IOUtility::GetKnobDelta(IO::Knob::Right),
                .decide = IsStartTriggered(),
                .back = IOUtility::IsBothFxTriggered(),
                .timeUp = overlay && overlay->IsTimeUp(),
            });
        }
        m_generator.Update();
    }
    void Draw() override { m_generator.Draw(); }
    /// Until no purchase is left or paid menus are closed for the play.
    bool HasSomethingToOffer() const override {
        return m_created && m_generator.GetPurchasesLeft() >= 1 && !gamedata::GetCreditState().vorlixStoppedForPlay;
    }

private:
    CGeneratorSelectComponent m_generator;
    bool m_created = false;
};

}  // namespace

namespace app {

void PrepareStationRoomFunction(MyRoomPanelKind kind) {
    if (kind == MyRoomPanelKind::ZedizozCard)
        CGeneratorSelectComponent::PrepareFontSet();
}

std::unique_ptr<scene::IMyRoomFunction> MakeStationRoomFunction(MyRoomPanelKind kind, CCardEntryWork& work) {
    switch (kind) {
        case MyRoomPanelKind::HalvorinGenerator: return std::make_unique<ItemGeneratorRoomFunction>(work);
        case MyRoomPanelKind::ArenaStation: return std::make_unique<ArenaShopRoomFunction>();
        case MyRoomPanelKind::ZedizozCard: return std::make_unique<CardGeneratorRoomFunction>(work);
        default: return nullptr;
    }
}

}  // namespace app
