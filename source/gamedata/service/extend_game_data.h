#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

/// A record of the service whose meaning depends on its extend type. Texts are code page 932.
struct ExtendEntry {
    std::uint32_t extend_id = 0xFFFFFFFF;
    int param_num_1 = 0;
    int param_num_2 = 0;
    int param_num_3 = 0;
    int param_num_4 = 0;
    int param_num_5 = 0;
    std::string param_str_1;
    std::string param_str_2;
    std::string param_str_3;
    std::string param_str_4;
    std::string param_str_5;
};

namespace gamedata {

inline constexpr int kExtendTypeCount = 22;
inline constexpr int kExtendTypeNotice = 1;
inline constexpr int kExtendTypeEvent = 3;
inline constexpr int kExtendTypeGoods = 16;

}  // namespace gamedata

/// The extend entries of the last common answer, by type and in its order.
class CExtendGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::Extend;
    /// Of one answer, and of one type.
    static constexpr std::size_t kMaxEntries = 256;

    void Reset() override;
    bool ReadExtend(platform::PropertyNode reply);

    /// Empty for an unknown type. For the main thread, and valid until the next answer.
    std::span<const ExtendEntry> GetEntries(int type) const;
    /// The same for any thread.
    std::vector<ExtendEntry> CopyEntries(int type) const;

private:
    mutable std::mutex m_mutex;
    std::array<std::vector<ExtendEntry>, gamedata::kExtendTypeCount> m_entries;
};

/// The n-th notice (extend type 1) whose first number is `kind`: by third number, second number and id, the greatest
/// first. Null when there are not that many. Main thread only.
const ExtendEntry* GetExtendEntry(int kind, int n);
