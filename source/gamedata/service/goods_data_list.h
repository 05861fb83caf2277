#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ExtendEntry;
namespace platform {
class PropertyNode;
}

struct GoodsEntry {
    std::uint32_t goods_id = 0;
    std::uint8_t factory_id = 0;
    std::uint32_t reserve = 0;
    std::string goodsIndex;  ///< Up to two characters.
    std::string name;
    std::string imageFolder;
    std::string imageFile;
};

/// Lays the "info" node of a goods change over an entry.
void ReadGoodsEntry(GoodsEntry& entry, platform::PropertyNode info);

/// The goods of the goods exchange for the operator's pages: those of the common data, as extend entries change or
/// remove them. A page owns one and builds it again when it wants fresh data.
class CGoodsDataList {
public:
    CGoodsDataList();

    /// Goods of earlier builds stay unless they are replaced or removed. False when no factory is active.
    bool Build();
    /// An entry without a name removes its goods; one without an id is ignored.
    void AddOrUpdate(const GoodsEntry& entry);
    void Remove(std::uint32_t goodsId, std::uint8_t factoryId);

    const std::vector<GoodsEntry>& GetGoods() const { return m_goods; }
    const std::string& GetInventoryText() const { return m_inventoryText; }
    const std::string& GetOverOrderText() const { return m_overOrderText; }
    bool IncludesReserve() const { return m_includeReserve; }

private:
    GoodsEntry* Find(std::uint32_t goodsId, std::uint8_t factoryId);
    void ResetDisplaySettings();
    void ReadDisplaySettings(platform::PropertyNode node);
    void ApplyChange(const ExtendEntry& change);

    std::vector<GoodsEntry> m_goods;
    std::string m_inventoryText;
    std::string m_overOrderText;
    bool m_includeReserve = true;
};
