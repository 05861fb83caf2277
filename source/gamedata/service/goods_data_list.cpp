/*
 * Builds the operator's goods list in two passes: first the goods of the common record, then the
 * goods changes among the extend entries, in their order. A change edits or removes only what is
 * already listed, so the passes can't be swapped. AddOrUpdate keeps a single entry for each pair
 * of goods id and factory id.
 */
#include "gamedata/service/goods_data_list.h"

#include <utility>

#include "gamedata/node_reader.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/switches/event_params.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"

namespace {

constexpr std::size_t kMaxGoodsIndexBytes = 2;
constexpr std::size_t kMaxImagePathBytes = 1023;
constexpr std::size_t kMaxImageFileBytes = 63;
/// As `param_num_5` of a change.
constexpr int kRemoveGoods = 1;

// Splits at the last slash: "a/b/c.png" gives folder "a/b" and file "c.png". A path without a
// slash leaves the entry's folder as it was.
void SetImagePath(GoodsEntry& entry, std::string_view path) {
    if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos) {
        entry.imageFolder = path.substr(0, slash);
        path.remove_prefix(slash + 1);
    }
    entry.imageFile = platform::CutToBytes(path, kMaxImageFileBytes);
}

/// A change's five texts are consecutive pieces of the inside of an "info" element.
CZelProperty ParseFragment(const ExtendEntry& change) {
    // The texts are joined before parsing because an element may begin in one and end in the next.
    return CZelProperty::Parse(R"(<?xml version="1.0" encoding="shift-jis" standalone="yes"?><info>)" +
                               change.param_str_1 + change.param_str_2 + change.param_str_3 + change.param_str_4 +
                               change.param_str_5 + "</info>");
}

void OverrideUnlessEmpty(platform::PropertyNode node, std::string_view path, std::string& text) {
    if (std::string given = gamedata::ReadStoredText(node, path); !given.empty())
        text = std::move(given);
}

}  // namespace

void ReadGoodsEntry(GoodsEntry& entry, platform::PropertyNode info) {
    info.Read("factory_id", entry.factory_id);
    if (std::string index; info.Read("goodsindex", index))
        entry.goodsIndex = platform::CutToBytes(index, kMaxGoodsIndexBytes);
    info.Read("goodsname", entry.name);
    if (std::string path; info.Read("imagetexture", path))
        SetImagePath(entry, platform::CutToBytes(path, kMaxImagePathBytes));
    info.Read("reserve", entry.reserve);
}

CGoodsDataList::CGoodsDataList() {
    ResetDisplaySettings();
}

bool CGoodsDataList::Build() {
    // Done before the early return, so texts set by an earlier build's changes don't linger even
    // when no factory is active.
    ResetDisplaySettings();
    if (GetEventParamList(EventSwitchId::FACTORY).empty())
        return false;
    for (const gamedata::FactoryGoods& goods : gamedata::GameData<CCommonGameData>().factoryGoods) {
        GoodsEntry entry;
        entry.goods_id = goods.goods_id;
        entry.factory_id = goods.factory_id;
        entry.name = goods.name;
        SetImagePath(entry, goods.tex_name);
        // Replaces a listed entry whole, which drops the index and reserve that an earlier build's
        // change gave it; the second pass lays the current changes over it again.
        AddOrUpdate(entry);
    }
    for (const ExtendEntry& change : gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeGoods))
        ApplyChange(change);
    return true;
}

void CGoodsDataList::AddOrUpdate(const GoodsEntry& entry) {
    if (entry.goods_id == 0)
        return;
    if (entry.name.empty())
        Remove(entry.goods_id, entry.factory_id);
    else if (GoodsEntry* listed = Find(entry.goods_id, entry.factory_id))
        *listed = entry;
    else
        m_goods.push_back(entry);
}

void CGoodsDataList::Remove(std::uint32_t goodsId, std::uint8_t factoryId) {
    // Find returns a pointer into the vector, so its distance from the first element is the index
    // to erase.
    if (const GoodsEntry* listed = Find(goodsId, factoryId))
        m_goods.erase(m_goods.begin() + (listed - m_goods.data()));
}

// The pointer holds only until the next push_back or erase on the list.
GoodsEntry* CGoodsDataList::Find(std::uint32_t goodsId, std::uint8_t factoryId) {
    for (GoodsEntry& entry : m_goods) {
        if (entry.goods_id == goodsId && entry.factory_id == factoryId)
            return &entry;
    }
    return nullptr;
}

void CGoodsDataList::ResetDisplaySettings() {
    m_inventoryText = "　交換待ち"_sjis;
    m_overOrderText.clear();
    m_includeReserve = true;
}

void CGoodsDataList::ReadDisplaySettings(platform::PropertyNode node) {
    // Only the lowest bit counts: 3 includes the reserve, 2 doesn't.
    m_includeReserve = (node.Get<std::uint32_t>("include_reserve") & 1) != 0;
    OverrideUnlessEmpty(node, "inventory_str", m_inventoryText);
    OverrideUnlessEmpty(node, "overorder_str", m_overOrderText);
}

void CGoodsDataList::ApplyChange(const ExtendEntry& change) {
    const auto goodsId = static_cast<std::uint32_t>(change.param_num_3);
    const auto factoryId = static_cast<std::uint8_t>(change.param_num_2);
    // A removal is settled by its numbers alone; its texts are not parsed.
    if (change.param_num_5 == kRemoveGoods) {
        Remove(goodsId, factoryId);
        return;
    }
    const CZelProperty tree = ParseFragment(change);
    platform::PropertyNode info = tree.Find("info");
    if (!info)
        return;
    if (const GoodsEntry* listed = Find(goodsId, factoryId)) {
        // Edits a copy, so that a change naming a factory outside the FACTORY event leaves the
        // listed entry untouched. If the copy ends up without a name, AddOrUpdate removes the
        // goods.
        GoodsEntry entry = *listed;
        ReadGoodsEntry(entry, info);
        if (EventParamContains(EventSwitchId::FACTORY, entry.factory_id))
            AddOrUpdate(entry);
    }
    // Read even when the goods are not listed, so a change may carry display settings alone. Where
    // several do, the later ones win.
    if (platform::PropertyNode display = info.Find("display_adj"))
        ReadDisplaySettings(display);
}
