/*
 * Keeps the layers in one table shared by the whole process. Creation takes a free slot; counting,
 * lookup and destruction by package scan all the slots and compare ids, so there is no list per
 * package to keep in step.
 */
#include <string>

#include "host/zel/missing.h"
#include "qz2d/immortal.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/slot_table.h"
#include "qz2d/log.h"
#include "qz2d/packages/file_data.h"

namespace QZ2D {
namespace {

auto& LayerTable() {
    static auto& table = MakeImmortal<SlotTable<CLayer, kLayerTableSize>>();
    return table;
}

// IsCreated is asked first because a slot whose creation failed can still carry a package id.
bool IsMadeFrom(const CLayer& layer, const CFileData& package) {
    return layer.IsCreated() && layer.GetFileDataId() == package.GetId();
}

}  // namespace

CLayerBase* CreateLayer(const CFileData* package, std::string_view symbolName, Priority priority, std::uint32_t mode) {
    // Only reports. The slot's Create makes nothing from a null package, so the result is null all
    // the same.
    if (!package)
        zel::ReportMissing("symbol", symbolName);
    // Has two kinds of failure: no value when no slot was free, and a null pointer when the slot
    // could not create its layer. Callers get null for both.
    const auto layer =
        LayerTable().CreateInFreeSlot([&](CLayer& slot) { slot.Create(package, symbolName, priority, mode); });
    if (!layer)
        LogWarning(kLogCategory, "CreateLayer() レイヤー最大数を超えています %d\n", kLayerTableSize);
    else if (!*layer)
        LogWarning(kLogCategory, "CreateLayer() 指定したレイヤーは存在しません %s\n", std::string(symbolName).c_str());
    return layer.value_or(nullptr);
}

CFileData* FindFileDataByLayerHandle(vem::LayerHandle handle) {
    // Free slots hold None too, so the search would otherwise stop at the first of them.
    if (handle == vem::LayerHandle::None)
        return nullptr;
    const auto& layers = LayerTable().slots;
    const auto found = std::ranges::find(layers, handle, &CLayer::Handle);
    return found == layers.end() ? nullptr : FindFileDataById(found->GetFileDataId());
}

int CountLayersOfFileData(const CFileData& package) {
    return static_cast<int>(
        std::ranges::count_if(LayerTable().slots, [&](const CLayer& layer) { return IsMadeFrom(layer, package); }));
}

int CountCreatedLayers() {
    return static_cast<int>(
        std::ranges::count_if(LayerTable().slots, [](const CLayer& layer) { return layer.IsCreated(); }));
}

void DestroyLayersOfFileData(const CFileData& package) {
    // Held from the IsLoaded test to the last Release, so the answer stays valid for the whole
    // scan.
    const auto lock = package.Lock();
    if (!package.IsLoaded())
        return;
    for (CLayer& layer : LayerTable().slots)
        if (IsMadeFrom(layer, package))
            layer.Release();
}

void ReleaseLayerTable() {
    LayerTable().DestroyAll();
}

}  // namespace QZ2D
