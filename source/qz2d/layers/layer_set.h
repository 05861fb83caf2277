#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"

/// The layers of one screen part, made from a table and played, hidden and destroyed together.
class CLayerSet {
public:
    static constexpr int kNoPackage = -1;

    /// Without a package or a symbol its slot stays empty.
    struct Row {
        int package = kNoPackage;  ///< Of the catalogue.
        std::string_view symbol;
        QZ2D::Priority priorityOffset = 0;
        std::uint32_t flags = GraphicUtility::kCreateDefault;
        bool visible = true;
    };

    /// All or nothing: false, with the set empty, when a package is not loaded or lacks its symbol.
    bool Create(std::span<const Row> rows, QZ2D::Priority basePriority);
    void Release();
    bool ReleaseLayer(int index);
    /// With a symbol of the one package that has exchangeable layers.
    QZ2D::CLayerBase* ReplaceLayer(int index, std::string_view symbol, QZ2D::Priority priorityOffset, bool visible);
    void SwapLayers(int first, int second);

    int GetCount() const { return static_cast<int>(m_slots.size()); }
    QZ2D::Priority GetBasePriority() const { return m_basePriority; }
    /// Null for an empty slot or an index outside the set.
    QZ2D::CLayerBase* GetLayer(int index) const;
    /// Keeps an object until the slot is released; it goes before the layer does.
    void SetCompanion(int index, std::shared_ptr<void> companion);

    /// From frame 0.
    void Play(bool visible);
    void PlayVisible(bool restart);
    /// Pauses and hides.
    void Stop();
    void SetVisible(bool visible);
    void SetGroup(unsigned group);
    void SetSmoothFilter();
    void SetScaleOneAndHalf();
    void CenterPivots();
    /// Plays from the label those layers that have it on a frame other than 0.
    void SetFrameLabel(std::string_view label);

private:
    struct Slot {
        QZ2D::LayerPtr layer;
        std::shared_ptr<void> companion;
    };

    bool Has(int index) const { return index >= 0 && index < GetCount(); }
    void ForEachLayer(const auto& action);

    std::vector<Slot> m_slots;
    QZ2D::Priority m_basePriority = 0;
};
