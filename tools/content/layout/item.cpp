/*
 * Turns items, with a pose for each frame, into the placements of a symbol. Stances are first
 * combined with those around them by PutInside; MakeSymbol then walks the items, reduces the
 * changing channels to keys and splits an item wherever it vanishes for a while. A stance with one
 * pose stands still, and an empty presence means that it is there on all frames.
 */
#include "tools/content/layout/item.h"

#include <algorithm>

namespace content {
namespace {

using format::Channel;
using format::Pose;

/// Exact unless the outer pose is stretched unevenly and the inner one turned: poses have no shear.
Pose Compose(const Pose& outer, Pose inner) {
    using enum format::Channel;
    const Point position = Affine::Of(outer)({inner[X], inner[Y]});
    inner[X] = position.x;
    inner[Y] = position.y;
    // Mirroring on one axis reverses the sense of turning, so an inner 30 degrees counts as -30;
    // mirroring on both cancels out.
    const bool mirrored = outer[ScaleX] * outer[ScaleY] < 0;
    inner[Rotation] = outer[Rotation] + (mirrored ? -inner[Rotation] : inner[Rotation]);
    for (const Channel channel : {ScaleX, ScaleY, Red, Green, Blue, Alpha})
        inner[channel] *= outer[channel];
    // The outer colour applies to the inner result, so the inner addition is multiplied too: 0.2
    // inside an outer factor of 0.5 and addition of 0.1 gives 0.2.
    for (const auto& [add, multiply] : {std::pair{AddRed, Red}, {AddGreen, Green}, {AddBlue, Blue}})
        inner[add] = inner[add] * outer[multiply] + outer[add];
    return inner;
}

/// The fewest keys that give the channel's values on all frames, within a tolerance that cannot be
/// seen. Where the timeline does not run on, the value jumps instead of passing through between.
std::vector<format::Key> ReduceToKeys(const std::vector<Pose>& poses, Channel channel, const Timeline& timeline) {
    // Depends on the order of the channels: those up to PivotY get the coarser tolerance.
    const float tolerance = channel <= Channel::PivotY ? 0.01f : 0.0002f;
    const auto liesOnLine = [&](int from, int to) {
        const float slope = (poses[to][channel] - poses[from][channel]) / static_cast<float>(to - from);
        for (int frame = from; frame < to; ++frame) {
            const float expected = poses[from][channel] + slope * static_cast<float>(frame - from);
            // A level line may cross a break in the timeline, but a sloping one may not, as it
            // would show values in between.
            if (std::abs(poses[frame][channel] - expected) > tolerance || (slope != 0 && !timeline.RunsOn(frame)))
                return false;
        }
        return true;
    };

    std::vector<format::Key> keys{{0, poses[0][channel]}};
    const int last = static_cast<int>(poses.size()) - 1;
    for (int from = 0; from < last; from = keys.back().frame) {
        int to = from + 1;
        // Follows a level stretch to its end first, by exact equality, so that it gets a key of
        // its own: 5 5 5 8 has keys at frames 0, 2 and 3.
        while (to < last && poses[to][channel] == poses[from][channel] && poses[to + 1][channel] == poses[to][channel])
            ++to;
        while (to < last && liesOnLine(from, to + 1))
            ++to;
        // Across a break the step is a single frame, held and then jumping.
        keys.push_back({to, poses[to][channel], timeline.RunsOn(from) ? format::Ease::Linear : format::Ease::Hold});
    }
    return keys;
}

/// One placement for each stretch of frames on which the item exists.
std::vector<format::Placement> Place(const Item& item, const Timeline& timeline) {
    const std::vector<Pose>& poses = item.stance.poses;
    format::Placement placement = item.placement;
    // The first pose serves as the fixed value, and only channels that differ from it on some
    // frame get a curve. At least one pose is required.
    placement.pose = poses[0];
    for (int i = 0; i < format::kChannelCount; ++i) {
        const auto channel = static_cast<Channel>(i);
        if (std::ranges::any_of(poses, [&](const Pose& pose) { return pose[channel] != poses[0][channel]; }))
            placement.curves.push_back({channel, ReduceToKeys(poses, channel, timeline)});
    }

    const std::vector<bool>& presence = item.stance.presence;
    if (presence.empty())
        return {placement};
    std::vector<format::Placement> placements;
    for (int frame = 0; frame < timeline.FrameCount(); ++frame) {
        if (!presence[frame])
            continue;
        // A stretch opens on the first frame or after a gap, and its last frame is inclusive:
        // present, present, absent, present gives 0 to 1 and 3 to 3.
        if (frame == 0 || !presence[frame - 1])
            placements.emplace_back(placement).firstFrame = frame;
        placements.back().lastFrame = frame;
    }
    return placements;
}

// A mask is followed directly by the items it covers, and its count says how many.
void PlaceAll(std::span<const Item> items, const Timeline& timeline, std::vector<format::Placement>& out) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.placement.masks == 0) {
            std::ranges::move(Place(item, timeline), std::back_inserter(out));
            continue;
        }
        // A mask draws nothing, so one placement on all frames serves however its group comes and goes.
        std::vector<format::Placement> masked;
        PlaceAll(items.subspan(i + 1, item.placement.masks), timeline, masked);
        // The covered items were placed by the inner call, so the loop must step over them.
        i += item.placement.masks;
        if (masked.empty())
            continue;
        out.push_back(Place({item.placement, {.poses = item.stance.poses}}, timeline).front());
        // Counted anew, since an item can yield no placement or several: two items, one of them in
        // two stretches, make 3.
        out.back().masks = static_cast<int>(masked.size());
        std::ranges::move(masked, std::back_inserter(out));
    }
}

}  // namespace

Stance Stance::At(Point position) {
    Pose pose;
    pose[Channel::X] = position.x;
    pose[Channel::Y] = position.y;
    return {pose, {pose}};
}

void Stance::PutInside(const Stance& outer) {
    rest = Compose(outer.rest, rest);
    // A stance that stands still is spread over the frames of a moving outer one.
    poses.resize(std::max(poses.size(), outer.poses.size()), Pose(poses[0]));
    // An outer stance with fewer poses repeats its last one.
    for (std::size_t frame = 0; frame < poses.size(); ++frame)
        poses[frame] = Compose(outer.poses[std::min(frame, outer.poses.size() - 1)], poses[frame]);
    // Taking over the outer presence gives the loop below entries to work on; an item is there
    // only while both are.
    if (presence.empty())
        presence = outer.presence;
    for (std::size_t frame = 0; frame < outer.presence.size(); ++frame)
        presence[frame] = presence[frame] && outer.presence[frame];
}

Item PictureItem(int picture, const Rect& area) {
    return {{.content = format::Content::Image,
             .index = picture,
             .width = area.width,
             .height = area.height,
             .fit = format::Fit::Stretch},
            Stance::At({area.x, area.y})};
}

format::Symbol MakeSymbol(std::span<const Item> items, const Timeline& timeline, Size size) {
    // Rounded up so that a fractional size is still covered: 100.5 becomes 101.
    format::Symbol symbol{.width = static_cast<int>(std::ceil(size.width)),
                          .height = static_cast<int>(std::ceil(size.height))};
    timeline.ApplyTo(symbol);
    PlaceAll(items, timeline, symbol.placements);
    return symbol;
}

}  // namespace content
