#pragma once

#include <cstdint>
#include <map>
#include <vector>

/// One item that an item generator can give.
struct HalGeneItem {
    static constexpr std::uint32_t kNoType = 0xFFFFFFFF;

    std::uint32_t type = kNoType;
    std::uint32_t id = 0;
    std::uint32_t param = 0;  ///< 1 for a crew, else 0.

    bool operator==(const HalGeneItem&) const = default;
};

/// The item generators and what each still has for the player, from the service's generator list.
class CHalvorinGeneratorItemTable {
public:
    virtual ~CHalvorinGeneratorItemTable() = default;

    void Load();
    /// Which items the player does not own yet.
    void RefreshRemaining();

    /// Ascending.
    std::vector<int> GetGeneratorIds() const;
    /// 0 when there is none.
    int GetMaxGeneratorId() const;
    int GetItemCount(int generatorId) const;
    int GetRemainingCount(int generatorId) const;
    bool HasRemainingItems(int generatorId) const;
    /// One item that the player does not own, at random; {0, 0, 0} when none remains.
    HalGeneItem DrawRandomItem(int generatorId) const;

private:
    struct Generator {
        std::vector<HalGeneItem> all;
        std::vector<HalGeneItem> remaining;
    };

    std::map<int, Generator> m_generators;
};
