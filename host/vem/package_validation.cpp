/*
 * Checks a package and gives back the first problem as text, or an empty string when it finds
 * none. Validate goes from pages to images, symbols, nesting and last repeated names, and the
 * order matters: later checks index or subtract with values that earlier ones have bounded. The
 * small checks return a fixed phrase or null, and their callers put the kind and name of the item
 * in front, as in: symbol "hud": clip 2: its image does not exist.
 */
#include <algorithm>
#include <set>
#include <string_view>

#include "host/vem/package_format.h"

namespace vem::format {
namespace {

// The sign is tested before the cast, which would turn -1 into a huge number.
bool InRange(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

std::string Describe(const char* kind, const std::string& name, std::size_t index) {
    return std::string(kind) + " " + (name.empty() ? std::to_string(index) : '"' + name + '"');
}

const char* CheckImage(const Package& package, const Image& image) {
    if (!InRange(image.page, package.pages.size()))
        return "its page does not exist";
    const Page& page = package.pages[image.page];
    // Subtracting x from the page's side, instead of adding it to the width, cannot overflow: x is
    // at least 0 here and Validate has bounded the page. On a page 100 wide, an image at x 90 may
    // be 10 wide but not 11.
    const bool inside = image.x >= 0 && image.y >= 0 && image.width > 0 && image.height > 0 &&
                        image.width <= page.width - image.x && image.height <= page.height - image.y;
    return inside ? nullptr : "it does not lie inside its page";
}

const char* CheckCurve(const Curve& curve) {
    if (static_cast<int>(curve.channel) >= kChannelCount || curve.keys.empty())
        return "a curve has no channel or no keys";
    // Starting at -1 lets the first key stand on frame 0 and refuses negative frames. Frames 0, 5,
    // 5 fail at the second 5.
    int previous = -1;
    for (const Key& key : curve.keys) {
        if (key.frame <= previous)
            return "the frames of a curve's keys do not rise";
        if (key.ease > Ease::OutBack)
            return "a key has an unknown ease";
        previous = key.frame;
    }
    return nullptr;
}

const char* CheckPlacement(const Package& package, const Placement& placement, std::size_t placementsAfter) {
    if (placement.content > Content::Fill || placement.fit > Fit::Right)
        return "its content or fit is unknown";
    if (placement.content == Content::Image && !InRange(placement.index, package.images.size()))
        return "its image does not exist";
    if (placement.content == Content::Symbol && !InRange(placement.index, package.symbols.size()))
        return "its symbol does not exist";
    if (placement.filter != -1 && !InRange(placement.filter, package.filters.size()))
        return "its filter does not exist";
    if (placement.firstFrame < 0 || placement.lastFrame < placement.firstFrame)
        return "it exists on no frame";
    // The bound is one more than placementsAfter because masking all that follow is allowed: with
    // two to follow, 0, 1 and 2 pass and 3 fails.
    if (!InRange(placement.masks, placementsAfter + 1))
        return "it masks more placements than follow it";
    const std::size_t numbers = placement.outline.size();
    // The outline is a flat list of x and y, so three corners take 6 numbers. An empty one passes,
    // and the renderer then fills the clip's bounds.
    if (numbers != 0 && (numbers < 6 || numbers % 2 != 0))
        return "its outline is not a polygon";
    for (const Curve& curve : placement.curves)
        if (const char* problem = CheckCurve(curve))
            return problem;
    return nullptr;
}

std::string CheckSymbol(const Package& package, const Symbol& symbol) {
    if (symbol.frameCount < 1)
        return "it has no frames";
    int previous = 0;
    for (const Label& label : symbol.labels) {
        // Labels may share a frame but not go back; starting from 0 also refuses a negative first
        // frame.
        if (label.frame < previous || label.frame >= symbol.frameCount)
            return "label \"" + label.name + "\" is out of order or past the end";
        previous = label.frame;
    }
    std::set<int> actionFrames;
    for (const Action& action : symbol.actions) {
        if (!InRange(action.frame, symbol.frameCount) || !InRange(action.target, symbol.frameCount) ||
            action.kind > ActionKind::Loop)
            return "an action lies outside the timeline";
        // The set finds a second action on a frame in whatever order the actions are listed.
        if (!actionFrames.insert(action.frame).second)
            return "frame " + std::to_string(action.frame) + " has two actions";
    }
    const std::size_t count = symbol.placements.size();
    for (std::size_t i = 0; i < count; ++i)
        if (const char* problem = CheckPlacement(package, symbol.placements[i], count - i - 1))
            return Describe("clip", symbol.placements[i].name, i) + ": " + problem;
    return {};
}

/// Measures how deep and how large each symbol is when everything in it is instantiated.
class NestingCheck {
public:
    explicit NestingCheck(const Package& package) : m_package(package), m_extents(package.symbols.size()) {}

    // Measures depth first and stores the result, so a symbol used in many places is measured
    // once. After a problem, open stays set along the path, so the caller must stop there, as
    // Validate does.
    const char* Check(std::size_t symbol, int depth = 1) {
        Extent& extent = m_extents[symbol];
        // Must come before the test of clips, which is already 1 while a symbol is being measured:
        // a cycle would otherwise pass as finished.
        if (extent.open)
            return "it contains itself";
        // Bounds the recursion itself; the test at the end catches depth that comes from stored
        // results.
        if (depth > kMaxNesting)
            return kTooDeep;
        if (extent.clips > 0)
            return nullptr;
        extent = {.open = true, .clips = 1, .levels = 1};
        for (const Placement& placement : m_package.symbols[symbol].placements) {
            Extent inner{.open = false, .clips = 1, .levels = 0};
            if (placement.content == Content::Symbol) {
                if (const char* problem = Check(placement.index, depth + 1))
                    return problem;
                inner = m_extents[placement.index];
            }
            // A symbol of three images has 4 clips and 1 level. One that holds an image and that
            // symbol has 1 + 1 + 4 = 6 clips and 2 levels.
            extent.levels = std::max(extent.levels, inner.levels + 1);
            extent.clips += inner.clips;
            if (extent.clips > kMaxClips)
                return "it holds too many clips";
        }
        extent.open = false;
        return extent.levels > kMaxNesting ? kTooDeep : nullptr;
    }

private:
    struct Extent {
        bool open = false;
        int clips = 0;
        int levels = 0;
    };
    static constexpr const char* kTooDeep = "it is nested too deeply";

    const Package& m_package;
    std::vector<Extent> m_extents;
};

// Items without a name are skipped, so several may exist. The views in the set point into the
// items, which outlive it.
template <class Item>
std::string FindRepeatedName(const char* kind, const std::vector<Item>& items) {
    std::set<std::string_view> names;
    for (const Item& item : items)
        if (!item.name.empty() && !names.insert(item.name).second)
            return Describe(kind, item.name, 0) + ": the name is given twice";
    return {};
}

}  // namespace

std::string Validate(const Package& package) {
    for (const Page& page : package.pages)
        if (std::min(page.width, page.height) < 1 || std::max(page.width, page.height) > kMaxPageSide)
            return "a page is empty or too large";
    for (std::size_t i = 0; i < package.images.size(); ++i)
        if (const char* problem = CheckImage(package, package.images[i]))
            return Describe("image", package.images[i].name, i) + ": " + problem;
    for (std::size_t i = 0; i < package.symbols.size(); ++i)
        if (const std::string problem = CheckSymbol(package, package.symbols[i]); !problem.empty())
            return Describe("symbol", package.symbols[i].name, i) + ": " + problem;

    // Check indexes with the placements' symbol numbers untested, so the loop over CheckSymbol has
    // to come first.
    NestingCheck nesting(package);
    for (std::size_t i = 0; i < package.symbols.size(); ++i)
        if (const char* problem = nesting.Check(i))
            return Describe("symbol", package.symbols[i].name, i) + ": " + problem;

    // Images and symbols are searched apart, so an image and a symbol may share a name.
    const std::string repeated = FindRepeatedName("image", package.images);
    return repeated.empty() ? FindRepeatedName("symbol", package.symbols) : repeated;
}

}  // namespace vem::format
