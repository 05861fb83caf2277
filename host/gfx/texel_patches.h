#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "host/gfx/types.h"

namespace gfx {

/// The packed rows written into a texture that wait for the device, in the order written. A patch takes the place of
/// the earlier ones of its level that it covers, so that a texture rewritten but never drawn does not pile its past up.
/// Those are found by their top left corners, which lie in the new patch's rectangle, so that a write into an atlas of
/// thousands of waiting glyphs looks only at the few whose corners share its rows.
class TexelPatches {
public:
    struct Patch {
        int level;
        Rect rect;
        std::vector<std::uint8_t> bytes;
    };
    using List = std::list<Patch>;

    /// The rectangle is not empty.
    const Patch& Add(int level, const Rect& rect, std::vector<std::uint8_t>&& bytes);
    /// The bytes of the first patch of that level whose rectangle is exactly that one, taken out.
    std::optional<std::vector<std::uint8_t>> TakeExactly(int level, const Rect& rect);
    /// Every patch in the order written; none is left.
    List TakeAll();

    bool empty() const { return m_patches.empty(); }
    std::size_t size() const { return m_patches.size(); }
    List::const_iterator begin() const { return m_patches.begin(); }
    List::const_iterator end() const { return m_patches.end(); }
    const Patch& front() const { return m_patches.front(); }
    const Patch& back() const { return m_patches.back(); }

private:
    /// Level, top, left.
    using Corner = std::tuple<int, int, int>;

    void Erase(List::iterator patch);

    List m_patches;
    std::multimap<Corner, List::iterator> m_byCorner;
};

}  // namespace gfx
