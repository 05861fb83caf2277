/*
 * Carries out the game's calls that find, list, create and steer clips. Each call resolves its
 * handle to a clip of the player, and a handle that leads nowhere gives Unbound, nothing or zero
 * from the calls that look it up themselves. Searches go by name through the children that exist
 * on the current frame, and a path that was found is remembered in the player's `finds`. Commands
 * move the outer clip first, because its new frame decides which nested clips exist for a deep
 * command to reach.
 */
#include <algorithm>
#include <optional>

#include "host/vem/player.h"

using namespace vem;

namespace {

enum class Frames { Current, All };

// With Frames::All a clip counts even while its parent's current frame lacks it.
bool Counts(const Clip& clip, Frames frames) {
    return clip.present || frames == Frames::All;
}

// Looks through all direct children before going deeper, so the nearest level wins over a namesake
// further down. The hash is compared first because it lies in the child's entry, and the name then
// settles a collision.
Clip* FindNamed(const Clip& parent, std::string_view name, std::uint32_t hash, Frames frames) {
    bool onOtherFrames = false;
    for (const Clip::Child& child : parent.children) {
        if (child.nameHash != hash || child.clip->Name() != name)
            continue;
        if (Counts(*child.clip, frames))
            return child.clip;
        onOtherFrames = true;
    }
    // A child that is away for now must not be mistaken for a deeper namesake.
    if (onOtherFrames)
        return nullptr;
    // Null from one branch does not end the search, which goes on in the next sibling. What lies
    // below an absent clip is reached only with Frames::All.
    for (const Clip::Child& child : parent.children)
        if (!child.clip->children.empty() && Counts(*child.clip, frames))
            if (Clip* found = FindNamed(*child.clip, name, hash, frames))
                return found;
    return nullptr;
}

// Each part of the path may lie at any depth below the one before: "menu/ok" takes the first
// "menu" below `start`, then an "ok" anywhere below that. Empty parts are skipped, so "/" gives
// `start` itself, while an empty path gives null.
Clip* FollowPath(Clip& start, std::string_view path, Frames frames) {
    Clip* clip = path.empty() ? nullptr : &start;
    while (clip && !path.empty()) {
        const std::string_view name = path.substr(0, path.find('/'));
        // The last part has no slash after it, so the length is limited to what is left: "ok"
        // removes 2 characters, not 3.
        path.remove_prefix(std::min(name.size() + 1, path.size()));
        if (!name.empty())
            clip = FindNamed(*clip, name, HashName(name), frames);
    }
    return clip;
}

/// FollowPath on this frame, remembered for the next time.
Clip* FindPresent(Player& player, Clip& start, std::string_view path) {
    const std::uint32_t hash = HashName(path);
    if (Clip* known = player.finds.Find(start, path, hash))
        return known;
    Clip* found = FollowPath(start, path, Frames::Current);
    // Only a success is stored, so a path that leads nowhere is searched again on every call.
    if (found)
        player.finds.Store(start, path, hash, *found);
    return found;
}

ClipId IdOf(const Clip* clip) {
    return clip ? clip->Id() : ClipId::Unbound;
}

ClipId FindOrReport(Player& player, Clip* start, std::string_view path) {
    if (!start)
        return ClipId::Unbound;
    const Clip* found = FindPresent(player, *start, path);
    // A clip that is merely away on this frame is no mistake of the game's. Only a path that leads
    // nowhere on any frame is reported, and that second search runs only after the first has
    // failed.
    if (!found && !path.empty() && !FollowPath(*start, path, Frames::All))
        ReportMissing("clip", *start, path);
    return IdOf(found);
}

const Clip* FirstPresent(std::span<const Clip::Child> children, const auto& accept) {
    const auto found =
        std::ranges::find_if(children, [&](const Clip::Child& c) { return accept(c) && c.clip->present; });
    return found == children.end() ? nullptr : found->clip;
}

/// Visits the clips below `clip`, each before its children, so that a visit decides which of those exist.
void ForEachNested(const Clip& clip, const auto& visit) {
    // A visit may move timelines but must not add to or remove from the list being walked here.
    for (const Clip::Child& child : clip.children) {
        if (!child.clip->present)
            continue;
        visit(*child.clip);
        ForEachNested(*child.clip, visit);
    }
}

/// Where a nested clip goes when `outer` is sent to a frame with a deep command. Labels mark a clip that has
/// sections of its own, such as a gauge or a button, to which the outer frame number means nothing.
std::optional<int> NestedFrame(const Clip& outer, const Clip& nested, int frame) {
    // Frame 0 starts every nested clip over, and a clip without labels takes the outer number as
    // it is.
    if (frame == 0 || !nested.symbol || nested.symbol->labels.empty())
        return frame;
    // If the outer clip has the label "open" on frame 30 and the nested one has it on frame 5, a
    // command to 30 sends the nested clip to 5. Without a shared label there it gets no frame and
    // is left alone.
    if (outer.symbol)
        for (const format::Label& label : outer.symbol->labels)
            if (const format::Label* own = label.frame == frame ? nested.FindLabel(label.name) : nullptr)
                return own->frame;
    return std::nullopt;
}

// Describes what the layout placed or the symbol now in use; a bitmap set by the game does not
// show here. The symbol is tested first, as it decides the type whatever the placement holds.
ChildRecord Describe(const Clip& clip, std::size_t depth) {
    ChildRecord record{.name = clip.Name(),
                       .contentName = {},
                       .depth = static_cast<std::uint16_t>(depth),
                       .contentIndex = static_cast<std::uint16_t>(clip.placement->index),
                       .type = clip.placement->content == format::Content::Fill ? ChildType::Fill : ChildType::Empty,
                       .frame = static_cast<std::uint16_t>(clip.frame)};
    if (clip.symbol) {
        record.type = ChildType::Symbol;
        record.contentName = clip.symbol->name;
    } else if (clip.placement->content == format::Content::Image) {
        record.type = ChildType::Image;
        record.contentName = clip.library->Bitmap(clip.placement->index).name;
    }
    return record;
}

}  // namespace

// The visit does nothing: the answer is what With returns for the handle.
int vem_object_is_valid(ClipId clip) {
    return With(clip, [](const Clip&) {});
}

ClipId vem_clip_find(LayerHandle layer, std::string_view path) {
    const PlayerLock player;
    const Layer* found = player->Find(layer);
    return FindOrReport(*player, found ? found->root : nullptr, path);
}

ClipId vem_clip_find(ClipId parent, std::string_view path) {
    const PlayerLock player;
    return FindOrReport(*player, player->Find(parent), path);
}

// Nothing for a clip that is gone, which keeps it apart from a version of 0.
std::optional<std::uint32_t> vem_clip_tree_version(ClipId clip) {
    const PlayerLock player;
    const Clip* found = player->Find(clip);
    return found ? std::optional(found->treeVersion) : std::nullopt;
}

// The same search as vem_clip_find, but a failure is not reported, for a game that only asks
// whether something is there.
ClipId vem_clip_probe(ClipId parent, std::string_view path) {
    const PlayerLock player;
    Clip* start = player->Find(parent);
    return IdOf(start ? FindPresent(*player, *start, path) : nullptr);
}

// `depth` is the place among all children, absent ones included, as vem_clip_enumerate_children
// gives it. The content index must match as well, so another clip at that depth is not taken for
// the one meant.
ClipId vem_clip_find_glyph(ClipId parent, std::uint16_t depth, std::uint16_t contentIndex) {
    const PlayerLock player;
    const Clip* clip = player->Find(parent);
    if (!clip || depth >= clip->children.size())
        return ClipId::Unbound;
    const Clip* child = clip->children[depth].clip;
    return IdOf(child->present && Describe(*child, depth).contentIndex == contentIndex ? child : nullptr);
}

ClipId vem_clip_traverse(ClipId clip, Traversal mode) {
    constexpr auto kAny = [](const Clip::Child&) { return true; };
    const PlayerLock player;
    const Clip* from = player->Find(clip);
    if (from && mode == Traversal::FirstChild)
        return IdOf(FirstPresent(from->children, kAny));
    if (!from || !from->parent)
        return ClipId::Unbound;

    const auto& siblings = from->parent->children;
    const auto self = std::ranges::find(siblings, from, &Clip::Child::clip);
    // Begins behind the clip itself and does not wrap round, so repeated calls come to an end.
    const std::span later(self + 1, siblings.end());
    if (mode == Traversal::NextSibling)
        return IdOf(FirstPresent(later, kAny));
    // Clips without a name would otherwise all pass for namesakes of each other.
    if (from->Name().empty())
        return ClipId::Unbound;
    return IdOf(FirstPresent(later, [&](const Clip::Child& sibling) {
        return sibling.nameHash == self->nameHash && sibling.clip->Name() == from->Name();
    }));
}

int vem_clip_find_all_named(ClipId root, std::string_view name, std::span<ClipId> out) {
    std::size_t count = 0;
    const PlayerLock player;
    if (const Clip* from = player->Find(root))
        ForEachNested(*from, [&](const Clip& clip) {
            // Counts every match but writes only while there is room: with 5 matches and room for
            // 3, the first 3 ids are written and 5 is returned. An empty span thus just counts.
            if (clip.Name() == name && count++ < out.size())
                out[count - 1] = clip.Id();
        });
    return static_cast<int>(count);
}

int vem_clip_enumerate_children(ClipId clip, std::span<ChildRecord> out) {
    return With(clip, [&](const Clip& parent) {
        std::size_t count = 0;
        for (std::size_t depth = 0; depth < parent.children.size(); ++depth) {
            const Clip& child = *parent.children[depth].clip;
            // An absent child is left out of the count but keeps its depth, so the depths in the
            // records may have gaps.
            if (child.present && count++ < out.size())
                out[count - 1] = Describe(child, depth);
        }
        return static_cast<int>(count);
    });
}

ClipId vem_clip_create_child(ClipId parent, std::string_view name, ChildPlacement placement) {
    const PlayerLock player;
    Clip* holder = player->Find(parent);
    Clip* child = holder ? player->CreateClip(*holder->layer, holder) : nullptr;
    if (child) {
        child->set.name = name;
        // Remembered searches through the holder may now have another answer, and the holder, once
        // it has a child, can no longer be passed over as inert.
        holder->TreeChanged();
        holder->MayStep();
        auto& children = holder->children;
        // Children are drawn back to front, so the back is the start of the list. Inserting there
        // raises the depth of every sibling by one.
        children.insert(placement == ChildPlacement::Back ? children.begin() : children.end(),
                        {.nameHash = HashName(name), .clip = child});
    }
    return IdOf(child);
}

int vem_clip_replace_bitmap(ClipId clip, const VEM_BITMAP_INFO& bitmap) {
    // From now on Picture prefers this bitmap to the placement's image, and also shows it on a
    // clip with a symbol.
    return With(clip, [&](Clip& found) { found.set.bitmap = bitmap; });
}

int vem_clip_swap_symbol(ClipId clip, SymbolId symbol) {
    return With(clip, [&](Clip& found) {
        const PlayerLock player;
        const Player::Package* package = player->FindPlayable(symbol);
        return package && player->SetSymbol(found, package->library, symbol.index) ? kOk : kErrorInvalid;
    });
}

int vem_clip_control(ClipId clip, Command command) {
    return With(clip, [&](Clip& found) {
        // Stop holds this clip alone; its children play on.
        if (command == Command::Stop)
            found.playing = false;
        else
            found.Play();
        if (command == Command::DeepPlay)
            ForEachNested(found, [](Clip& nested) {
                // The outer clip leaves a stop frame, but a nested clip that rests on one stays
                // there.
                if (!nested.RestsOnStop())
                    nested.Play();
            });
    });
}

int vem_clip_control(ClipId clip, FrameCommand command, std::uint32_t frame) {
    const bool play = command == FrameCommand::Play || command == FrameCommand::DeepPlay;
    // Limited before it becomes an int, so that a huge number cannot turn negative. GoTo then
    // limits it to each clip's own length: frame 50 in a clip of 20 frames becomes 19.
    const int target = static_cast<int>(std::min<std::uint32_t>(frame, format::kLastFrame));
    return With(clip, [&](Clip& found) {
        found.GoTo(target, play);
        if (command == FrameCommand::DeepPlay || command == FrameCommand::DeepStop)
            ForEachNested(found, [&](Clip& nested) {
                if (const auto own = NestedFrame(found, nested, target))
                    nested.GoTo(*own, play);
            });
    });
}

int vem_clip_control(ClipId clip, LabelCommand command, std::string_view label) {
    const bool play = command == LabelCommand::Play || command == LabelCommand::DeepPlay;
    return With(clip, [&](Clip& found) {
        bool moved = false;
        // Each clip goes to its own frame for the label, and one without the label stays as it is.
        const auto goToLabel = [&](Clip& candidate) {
            if (const format::Label* own = candidate.FindLabel(label)) {
                candidate.GoTo(own->frame, play);
                moved = true;
            }
        };
        goToLabel(found);
        if (command == LabelCommand::DeepPlay || command == LabelCommand::DeepStop)
            ForEachNested(found, goToLabel);
        // A deep command succeeds if any clip it reached has the label, even when the outer one
        // lacks it.
        if (!moved)
            ReportMissing("label", found, label);
        return moved ? kOk : kErrorNotFound;
    });
}
