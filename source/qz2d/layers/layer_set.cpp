/*
 * Builds layers from a table of rows and applies each group operation by walking the slots that
 * have one. A row's index is also its slot's index, and empty slots keep their place, so callers
 * can address layers by row until SwapLayers exchanges two. Create works on a local vector and
 * takes it over only when every row has succeeded; on a failure the LayerPtrs in it destroy what
 * was made so far. An index outside the set does nothing or gives null or false.
 */
#include "qz2d/layers/layer_set.h"

#include <string>

#include "platform/diagnostics/crash_report.h"

using QZ2D::CLayerBase;

namespace {

constexpr int kExchangeablePackage = 91;
/// The breadcrumb of a package that is not loaded carries this, whatever the row.
constexpr int kPackageNotLoadedCode = 107;

}  // namespace

void CLayerSet::ForEachLayer(const auto& action) {
    for (const Slot& slot : m_slots)
        if (slot.layer)
            action(*slot.layer);
}

bool CLayerSet::Create(std::span<const Row> rows, QZ2D::Priority basePriority) {
    // Kept because ReplaceLayer adds its own offset to it later.
    m_basePriority = basePriority;
    // The old layers go before the new ones are made, so they are lost even if the new table then
    // fails.
    if (!m_slots.empty()) {
        CrashReportPrintf("CLayerSet::Create non0");
        Release();
    }
    // One slot for each row, filled or not: if row 1 of three has no symbol, slots 0 and 2 are
    // filled and index 2 still means the last row.
    std::vector<Slot> slots(rows.size());
    for (int i = 0; i < std::ssize(rows); ++i) {
        const Row& row = rows[i];
        if (row.package == kNoPackage || row.symbol.empty())
            continue;
        const QZ2D::CFileData* package = GraphicUtility::RequirePackage(row.package);
        if (!package) {
            CrashReportPrintf("CLayerSet::Create f%d ", kPackageNotLoadedCode);
            return false;
        }
        slots[i].layer.reset(GraphicUtility::CreateLayer(package, row.symbol, basePriority + row.priorityOffset,
                                                         row.flags, row.visible));
        if (!slots[i].layer) {
            CrashReportPrintf("CLayerSet::Create l%d %s", i, std::string(row.symbol).c_str());
            return false;
        }
    }
    m_slots = std::move(slots);
    return true;
}

void CLayerSet::Release() {
    // Drops the companions of all slots before the first layer goes, so that a companion may also
    // refer to the layer of another slot.
    for (Slot& slot : m_slots)
        slot.companion.reset();
    m_slots.clear();
}

bool CLayerSet::ReleaseLayer(int index) {
    if (!Has(index))
        return false;
    m_slots[index].companion.reset();
    m_slots[index].layer.reset();
    return true;
}

// The old layer is destroyed first, which frees its place in the layer table for the new one. The
// companion stays. With an empty symbol, or when creation fails, the slot is left empty and the
// result is null.
CLayerBase* CLayerSet::ReplaceLayer(int index, std::string_view symbol, QZ2D::Priority priorityOffset, bool visible) {
    if (!Has(index))
        return nullptr;
    QZ2D::LayerPtr& layer = m_slots[index].layer;
    layer.reset();
    if (const QZ2D::CFileData* package =
            symbol.empty() ? nullptr : GraphicUtility::RequirePackage(kExchangeablePackage))
        layer.reset(GraphicUtility::CreateLayer(package, symbol, m_basePriority + priorityOffset,
                                                GraphicUtility::kCreateDefault, visible));
    return layer.get();
}

// Companions move along with their layers, but each layer keeps the priority it was created with.
void CLayerSet::SwapLayers(int first, int second) {
    if (Has(first) && Has(second) && first != second)
        std::swap(m_slots[first], m_slots[second]);
}

CLayerBase* CLayerSet::GetLayer(int index) const {
    return Has(index) ? m_slots[index].layer.get() : nullptr;
}

void CLayerSet::SetCompanion(int index, std::shared_ptr<void> companion) {
    if (Has(index))
        m_slots[index].companion = std::move(companion);
}

void CLayerSet::Play(bool visible) {
    // StartLayer shows every layer it starts, so the wanted visibility has to be set after it.
    PlayVisible(true);
    SetVisible(visible);
}

void CLayerSet::PlayVisible(bool restart) {
    ForEachLayer([&](CLayerBase& layer) { restart ? GraphicUtility::StartLayer(&layer) : layer.Play(true); });
}

void CLayerSet::Stop() {
    ForEachLayer([](CLayerBase& layer) { layer.Stop(false); });
}

void CLayerSet::SetVisible(bool visible) {
    ForEachLayer([&](CLayerBase& layer) { layer.SetVisible(visible); });
}

void CLayerSet::SetGroup(unsigned group) {
    ForEachLayer([&](CLayerBase& layer) { layer.SetGroup(group); });
}

void CLayerSet::SetSmoothFilter() {
    ForEachLayer([](CLayerBase& layer) { layer.SetEffectFilter(QZ2D::kSmoothFilter); });
}

void CLayerSet::SetScaleOneAndHalf() {
    ForEachLayer([](CLayerBase& layer) { layer.SetScale(1.5f); });
}

void CLayerSet::CenterPivots() {
    ForEachLayer([](CLayerBase& layer) { layer.AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center); });
}

void CLayerSet::SetFrameLabel(std::string_view label) {
    ForEachLayer([&](CLayerBase& layer) {
        // Only some layers of a set have the label, so the others are not recorded as lacking it.
        QZ2D::CMovieClip& root = layer.RootClip();
        if (const std::uint32_t frame = root.HasLabel(label) ? root.GetLabelFrame(label) : 0)
            root.SetFrame(frame, true, true);
    });
}
