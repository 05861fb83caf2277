#include "qz2d/render/pass_leads.h"

#include <algorithm>
#include <utility>

#include "host/gfx/rects.h"

using namespace QZ2D;

namespace {

/// Left in the pass that follows it, a rectangle costs about three times as much a pixel where it shows; it is worth
/// that where opaque draws hide at least this share of it (in quarters).
constexpr long long kHiddenQuarters = 3;
constexpr long long kQuarters = 4;

}  // namespace

bool PassLeads::Begin(const gfx::Surface& target, const gfx::Rect& pixels) {
    const auto same = [&](const Lead& lead) {
        return lead.texture == target.texture.get() && lead.level == target.level && lead.pixels == pixels;
    };
    auto found = std::ranges::find_if(m_leads, same);
    const bool wasHidden = found != m_leads.end() && found->hidden * kQuarters >= gfx::Area(pixels) * kHiddenQuarters;
    if (found == m_leads.end()) {
        found = m_leads.begin() + m_oldest;
        m_oldest = (m_oldest + 1) % kLeads;
    }
    *found = {.texture = target.texture.get(), .level = target.level, .pixels = pixels};
    m_begun = &*found;
    return !wasHidden;
}

void PassLeads::Watch(int drawsInPass) {
    if (Lead* begun = std::exchange(m_begun, nullptr))
        begun->watched = true;
    m_watchedDraws = drawsInPass;
}

bool PassLeads::Watches() const {
    return std::ranges::any_of(m_leads, &Lead::watched);
}

void PassLeads::BeforeDraw(const gfx::Surface& target, int drawsInPass) {
    const bool passGoesOn = drawsInPass >= m_watchedDraws;
    for (Lead& lead : m_leads)
        lead.watched = lead.watched && passGoesOn && lead.texture == target.texture.get() && lead.level == target.level;
}

void PassLeads::NoteOpaque(const gfx::Rect& pixels) {
    for (Lead& lead : m_leads) {
        if (lead.watched)
            lead.hidden += gfx::Area(gfx::Intersection(pixels, lead.pixels));
    }
}
