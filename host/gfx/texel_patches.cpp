#include "host/gfx/texel_patches.h"

#include <algorithm>
#include <utility>

namespace gfx {

const TexelPatches::Patch& TexelPatches::Add(int level, const Rect& rect, std::vector<std::uint8_t>&& bytes) {
    // A covered patch's corner lies in the rectangle's rows and columns: in each row of corners only those from the
    // rectangle's left edge to its right are looked at.
    auto corner = m_byCorner.lower_bound({level, rect.top, rect.left});
    while (corner != m_byCorner.end()) {
        const auto [cornerLevel, top, left] = corner->first;
        if (cornerLevel != level || top >= rect.bottom)
            break;
        if (left < rect.left || left >= rect.right) {
            corner = m_byCorner.lower_bound({level, left < rect.left ? top : top + 1, rect.left});
            continue;
        }
        const List::iterator patch = corner->second;
        ++corner;
        if (rect.Contains(patch->rect))
            Erase(patch);
    }
    m_patches.push_back({level, rect, std::move(bytes)});
    m_byCorner.emplace(Corner{level, rect.top, rect.left}, std::prev(m_patches.end()));
    return m_patches.back();
}

std::optional<std::vector<std::uint8_t>> TexelPatches::TakeExactly(int level, const Rect& rect) {
    // Of the patches with this corner, the one written first comes first.
    const auto [first, last] = m_byCorner.equal_range({level, rect.top, rect.left});
    const auto found = std::find_if(first, last, [&](const auto& entry) { return entry.second->rect == rect; });
    if (found == last)
        return std::nullopt;
    std::vector<std::uint8_t> bytes = std::move(found->second->bytes);
    Erase(found->second);
    return bytes;
}

TexelPatches::List TexelPatches::TakeAll() {
    m_byCorner.clear();
    return std::exchange(m_patches, {});
}

void TexelPatches::Erase(List::iterator patch) {
    const auto [first, last] = m_byCorner.equal_range({patch->level, patch->rect.top, patch->rect.left});
    m_byCorner.erase(std::find_if(first, last, [&](const auto& entry) { return entry.second == patch; }));
    m_patches.erase(patch);
}

}  // namespace gfx
