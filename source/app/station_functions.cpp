#include "app/station_functions.h"

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "scene/card_entry/work/card_entry_work.h"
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
        return GetPlayerParam(Param::NewestSeenItemGenerator) < m_generator.GetItemTable().GetMaxGeneratorId();
    }

private:
    CHalvorinGeneratorComponent m_generator;
};

}  // namespace

namespace app {

std::unique_ptr<IMyRoomFunction> MakeStationRoomFunction(MyRoomPanelKind kind, CCardEntryWork& work) {
    if (kind == MyRoomPanelKind::HalvorinGenerator)
        return std::make_unique<ItemGeneratorRoomFunction>(work);
    return nullptr;
}

}  // namespace app
