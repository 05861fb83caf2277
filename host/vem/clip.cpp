/*
 * Moves the clips of a layer's tree from frame to frame and works out where, and in what tint,
 * each is drawn. Step and GoTo settle a clip's own frame first, then UpdateChildren decides from
 * it which children exist and restarts or steps them, so that a step of the root reaches the whole
 * tree. Geometry runs the other way: ToScreen and ScreenTint climb from a clip to its layer. A
 * timeline that is started from outside a step must go through Wake, or a resting parent would
 * never step it.
 */
#include "host/vem/clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/vem/player.h"

namespace vem {
namespace {

using format::Channel;

// Turns the fraction `t` of the way between two keys into the fraction of the change in value.
// Hold stays at 0, so the value jumps once the next key is reached. OutBack passes its goal and
// returns: `t` = 0.5 gives about 1.09.
float Eased(format::Ease ease, float t) {
    constexpr float kOvershoot = 1.70158f;
    const float rest = 1 - t;
    switch (ease) {
        case format::Ease::Linear: return t;
        case format::Ease::Hold: return 0;
        case format::Ease::In: return t * t * t;
        case format::Ease::Out: return 1 - rest * rest * rest;
        case format::Ease::InOut: return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
        case format::Ease::OutBack: return 1 + rest * rest * (kOvershoot - (kOvershoot + 1) * rest);
    }
    return t;
}

// Needs at least one key, and the keys in order of frame. Before the first key its value holds,
// after the last one that of the last. The easing belongs to the key ahead: with linear keys of 0
// at frame 10 and 100 at frame 20, time 12.5 gives t = 0.25 and so 25.
float Sample(const format::Curve& curve, float time) {
    const auto next = std::ranges::upper_bound(curve.keys, static_cast<int>(time), {}, &format::Key::frame);
    if (next == curve.keys.begin())
        return next->value;
    const format::Key& last = next[-1];
    // Keys on neighbouring frames may be a cut between two sections, which must not show halfway.
    if (next == curve.keys.end() || next->frame - last.frame == 1)
        return last.value;
    const float t = (time - static_cast<float>(last.frame)) / static_cast<float>(next->frame - last.frame);
    return last.value + (next->value - last.value) * Eased(next->ease, t);
}

Bounds Box(auto width, auto height) {
    return {0, static_cast<float>(width), 0, static_cast<float>(height)};
}

// A box with a length on one side only still counts as a box.
bool IsEmpty(const Bounds& box) {
    return box.Width() == 0 && box.Height() == 0;
}

Bounds Union(const Bounds& a, const Bounds& b) {
    return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

}  // namespace

// A rotation can make any corner the outermost, so all four are transformed.
Bounds Transform(const Matrix& matrix, const Bounds& box) {
    const auto corner = [&](float x, float y) {
        const Point p = vem_matrix_transform_point(matrix, {x, y});
        return Bounds{p.x, p.x, p.y, p.y};
    };
    return Union(Union(corner(box.left, box.top), corner(box.right, box.top)),
                 Union(corner(box.left, box.bottom), corner(box.right, box.bottom)));
}

// Cut to 32 bits, so two names may share a hash and a match must be confirmed by the name.
std::uint32_t HashName(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
}

const format::Label* Clip::FindLabel(std::string_view name) const {
    if (!symbol)
        return nullptr;
    const auto found = std::ranges::find(symbol->labels, name, &format::Label::name);
    return found == symbol->labels.end() ? nullptr : &*found;
}

const format::Action* Clip::ActionHere() const {
    if (symbol)
        for (const format::Action& action : symbol->actions)
            if (action.frame == frame)
                return &action;
    return nullptr;
}

bool Clip::RestsOnStop() const {
    const format::Action* action = ActionHere();
    return action && action->kind == format::ActionKind::Stop;
}

// With `present` cleared, UpdateChildren takes each child of frame 0 for a new one and restarts it
// too. The version has to move on here, since a child that frame 0 lacks as well shows no change
// there.
void Clip::Restart() {
    if (!children.empty())
        TreeChanged();
    for (const Child& child : children)
        child.clip->present = false;
    GoTo(0, true);
}

// Only the upper end is clamped, so `target` must not be negative. Children that stay present keep
// their own frame.
void Clip::GoTo(int target, bool play) {
    Wake();
    frame = std::min(target, FrameCount() - 1);
    playing = play && FrameCount() > 1 && !RestsOnStop();
    UpdateChildren(false);
}

// A stop action on the current frame does not count here, unlike in GoTo: the next Step leaves
// that frame.
void Clip::Play() {
    Wake();
    playing = FrameCount() > 1;
}

void Clip::Step() {
    const int before = frame;
    if (playing) {
        // The action of the frame being left decides. Without a loop the last frame is followed by
        // 0, as 9 is in a symbol of 10 frames.
        const format::Action* action = ActionHere();
        if (action && action->kind == format::ActionKind::Loop)
            frame = action->target;
        else if (++frame == symbol->frameCount)
            frame = 0;
        playing = !RestsOnStop();
    }
    const bool childrenRest = UpdateChildren(true, frame != before);
    // Set last, because a child that restarts calls Wake, which clears the flag here too.
    resting = childrenRest && !playing;
}

void Clip::Wake() {
    // Not only up to the first clip awake: a parent rests beside a child that has never been stepped.
    for (Clip* clip = this; clip; clip = clip->parent)
        clip->resting = false;
}

void Clip::TreeChanged() {
    for (Clip* clip = this; clip; clip = clip->parent)
        ++clip->treeVersion;
}

Clip::Child& Clip::InParent() const {
    return *std::ranges::find(parent->children, this, &Child::clip);
}

// UpdateChildren skips an inert entry while the frame stays the same, so a clip that gains
// children would otherwise not be stepped.
void Clip::MayStep() {
    if (parent)
        InParent().inert = false;
}

bool Clip::UpdateChildren(bool step, bool frameChanged) {
    bool changed = false;
    bool allRest = true;
    for (const Child& entry : children) {
        // Spares a visit to a clip that is elsewhere in memory, which costs more than the test.
        if (entry.inert && !frameChanged)
            continue;
        Clip& child = *entry.clip;
        const bool wasPresent = child.present;
        // Which children exist follows from the frame alone, so it stays as the last frame left it.
        if (frameChanged) {
            child.present = frame >= child.placement->firstFrame && frame <= child.placement->lastFrame;
            changed |= child.present != wasPresent;
        }
        if (!child.present)
            continue;
        const bool idle = !child.playing && child.children.empty();
        // A clip that has just appeared shows its frame 0 and is first stepped in the next pass.
        if (!wasPresent)
            child.Restart();
        else if (step && !child.resting && !idle)
            child.Step();
        // Asked after the step, which may have changed the answer.
        allRest &= child.resting || (!child.playing && child.children.empty());
    }
    if (changed)
        TreeChanged();
    return allRest;
}

// After an action the next frame may not be the following one, so there is nothing to move
// towards. Halfway through frame 12 this gives 12.5.
float Clip::Time() const {
    const bool between = playing && layer->playRate > 0 && layer->partOfFrame > 0 && !ActionHere();
    return static_cast<float>(frame) + (between ? layer->partOfFrame : 0);
}

void Clip::Override(Channel channel, float value) {
    set.channels |= 1 << static_cast<int>(channel);
    set.pose[channel] = value;
}

// Only curves need the parent, so a clip without a parent must have none.
format::Pose Clip::CurrentPose() const {
    return PoseAt(placement->curves.empty() ? 0 : parent->Time());
}

// The placement's pose comes first, then its curves, and what the game has set wins over both.
format::Pose Clip::PoseAt(float parentTime) const {
    format::Pose pose = placement->pose;
    for (const format::Curve& curve : placement->curves)
        pose[curve.channel] = Sample(curve, parentTime);
    unsigned channels = set.channels;
    // The game aligns a picture by its own size, which means nothing once the layout fits it into a box.
    if (set.bitmap && placement->fit != format::Fit::Natural)
        channels &= ~(1u << static_cast<int>(Channel::PivotX) | 1u << static_cast<int>(Channel::PivotY));
    for (std::size_t i = 0; channels != 0; ++i, channels >>= 1)
        if (channels & 1)
            pose.values[i] = set.pose.values[i];
    return pose;
}

const VEM_BITMAP_INFO* Clip::Picture() const {
    if (set.bitmap)
        return &*set.bitmap;
    return !symbol && placement->content == format::Content::Image ? &library->Bitmap(placement->index) : nullptr;
}

// A symbol that the game chose brings its own size, whatever size the placement gives.
Bounds Clip::LayoutBox() const {
    const Bounds own = Box(placement->width, placement->height);
    if (symbol)
        return chosenLibrary || IsEmpty(own) ? Box(symbol->width, symbol->height) : own;
    if (IsEmpty(own) && placement->content == format::Content::Image)
        return Box(library->Bitmap(placement->index).width, library->Bitmap(placement->index).height);
    return own;
}

Bounds Clip::PictureBounds(const VEM_BITMAP_INFO& picture) const {
    const Bounds natural = Box(picture.width, picture.height);
    if (placement->fit == format::Fit::Natural || picture.width < 1 || picture.height < 1)
        return natural;
    const Bounds box = LayoutBox();
    if (IsEmpty(box))
        return natural;
    if (placement->fit == format::Fit::Stretch)
        return box;

    // Shrinks but never enlarges. A picture of 400 x 100 in a box of 200 x 200 gets the scale 0.5
    // and lies 200 x 50 with its top at 75.
    const float scale = std::min({1.0f, box.right / natural.right, box.bottom / natural.bottom});
    const float width = natural.right * scale;
    const float height = natural.bottom * scale;
    // Whole pixels keep a picture that was not shrunk sharp.
    const float top = std::floor((box.bottom - height) / 2);
    float left = std::floor((box.right - width) / 2);
    if (placement->fit != format::Fit::Center)
        left = placement->fit == format::Fit::Left ? 0 : box.right - width;
    return {left, left + width, top, top + height};
}

Bounds Clip::LocalBounds() const {
    Bounds box = LayoutBox();
    if (const VEM_BITMAP_INFO* picture = Picture(); picture && (placement->fit == format::Fit::Natural || IsEmpty(box)))
        return Box(picture->width, picture->height);
    if (!IsEmpty(box))
        return box;
    for (const Child& child : children) {
        if (!child.clip->present)
            continue;
        const Bounds inner = Transform(ToMatrix(child.clip->CurrentPose()), child.clip->LocalBounds());
        // An empty child would stretch the box to the point where it stands.
        if (!IsEmpty(inner))
            box = IsEmpty(box) ? inner : Union(box, inner);
    }
    return box;
}

Matrix Clip::ParentToScreen() const {
    return parent ? parent->ToScreen() : layer->ToScreen();
}

// Nothing is cached: each call samples the poses of all clips up to the layer.
Matrix Clip::ToScreen() const {
    return vem_matrix_multiply(ParentToScreen(), ToMatrix(CurrentPose()));
}

Tint Clip::ScreenTint() const {
    return (parent ? parent->ScreenTint() : layer->tint).Nested(CurrentPose());
}

}  // namespace vem
