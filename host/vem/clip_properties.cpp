/*
 * Reads and writes the properties of one clip, with an overload for each kind of property. A call
 * finds its clip by id through With, whose result it returns. Getters read the clip's current
 * pose, or carry it through the parents and the layer for values on screen. Setters for position,
 * scale, pivot, colour and rotation store overrides of pose channels, while visibility, blend,
 * name and clip rect are written straight into the clip's settings. Pairings that have no meaning
 * are refused with kErrorInvalid.
 */
#include <algorithm>
#include <cmath>

#include "host/vem/player.h"

using namespace vem;
using format::Channel;

namespace {

/// Channels that belong together follow each other, so a value is named by its first one.
Channel Next(Channel first, int offset) {
    // Counts on the order in which Channel declares its values: a channel put between X and its
    // partner would make every pair read from X wrong, without an error.
    return static_cast<Channel>(static_cast<int>(first) + offset);
}

Point PointAt(const format::Pose& pose, Channel x) {
    return {pose[x], pose[Next(x, 1)]};
}

Color ColorAt(const format::Pose& pose, Channel red) {
    return {pose[red], pose[Next(red, 1)], pose[Next(red, 2)], pose[Next(red, 3)]};
}

// All values are checked before the first is stored, so a call with one NaN or infinity changes
// nothing, not even the channels whose values were fine.
int Override(Clip& clip, Channel first, std::initializer_list<float> values) {
    if (!std::ranges::all_of(values, [](float value) { return std::isfinite(value); }))
        return kErrorInvalid;
    for (int offset = 0; const float value : values)
        clip.Override(Next(first, offset++), value);
    return kOk;
}

// Whatever is neither Position nor Scale ends up as the pivot, so callers must deal with
// ScreenPosition and ScreenScale before they ask.
Channel ChannelOf(PointProperty property) {
    if (property == PointProperty::Position)
        return Channel::X;
    return property == PointProperty::Scale ? Channel::ScaleX : Channel::PivotX;
}

// ScreenMultiply would come out as Red here, so both callers handle it first.
Channel ChannelOf(ColorProperty property) {
    return property == ColorProperty::Add ? Channel::AddRed : Channel::Red;
}

// The lengths of the matrix's two axes. A mirrored matrix has a negative determinant and is told
// by a negative y, never a negative x: a = -2, d = 3 with b = c = 0 gives (2, -3), which fits the
// half turn that atan2(b, a) finds for the same matrix.
Point ScaleOf(const Matrix& m) {
    const float y = std::hypot(m.c, m.d);
    return {std::hypot(m.a, m.b), m.a * m.d < m.b * m.c ? -y : y};
}

/// Not finite when the matrix flattens the plane.
Point Untransform(const Matrix& m, Point point) {
    // Inverts the matrix by hand. With a = d = 2, b = c = 0 and tx = 10, a point at x = 30 is 20
    // from the origin, and 2 * 20 / 4 gives 10.
    const float determinant = m.a * m.d - m.b * m.c;
    const float x = point.x - m.tx;
    const float y = point.y - m.ty;
    return {(m.d * x - m.c * y) / determinant, (m.a * y - m.b * x) / determinant};
}

/// What a clip's ToScreen and ScreenTint give, for one walk up its parents instead of two.
struct OnScreen {
    Matrix toScreen;
    Tint tint;
};

OnScreen Nested(const OnScreen& above, const format::Pose& pose) {
    return {vem_matrix_multiply(above.toScreen, ToMatrix(pose)), above.tint.Nested(pose)};
}

/// What the clip's parents, or its layer, give it: its ParentToScreen and the tint that its pose is nested in.
OnScreen ParentOnScreen(const Clip& clip) {
    // The recursion ends at the root clip, which starts from the layer's matrix and tint. On the
    // way back each parent adds its own pose; the pose of the clip asked about is left for the
    // caller to add.
    if (!clip.parent)
        return {clip.layer->ToScreen(), clip.layer->tint};
    return Nested(ParentOnScreen(*clip.parent), clip.parent->CurrentPose());
}

// A clip without a symbol has no labels, so its count is 0 and every index into the list is out of
// range.
std::span<const format::Label> LabelsOf(const Clip& clip) {
    return clip.symbol ? clip.symbol->labels : std::span<const format::Label>();
}

}  // namespace

int vem_clip_get_property(ClipId id, PointProperty property, Point* out) {
    return With(id, [&](const Clip& clip) {
        // A clip's X and Y are measured in its parent's space, so they go through ParentToScreen.
        // ToScreen would apply the clip's own pose to them a second time.
        if (property == PointProperty::ScreenPosition)
            *out = vem_matrix_transform_point(clip.ParentToScreen(), PointAt(clip.CurrentPose(), Channel::X));
        else if (property == PointProperty::ScreenScale)
            *out = ScaleOf(clip.ToScreen());
        else
            *out = PointAt(clip.CurrentPose(), ChannelOf(property));
    });
}

int vem_clip_set_property(ClipId id, PointProperty property, Point value) {
    return With(id, [&](Clip& clip) {
        if (property == PointProperty::ScreenScale)
            return kErrorInvalid;
        if (property != PointProperty::ScreenPosition)
            return Override(clip, ChannelOf(property), {value.x, value.y});
        // Goes back from the screen into the parent's space, where X and Y are kept. If a parent
        // is scaled to nothing there is no way back: the division gives a value that is not
        // finite, Override returns kErrorInvalid and the position stays as it was.
        const Point local = Untransform(clip.ParentToScreen(), value);
        return Override(clip, Channel::X, {local.x, local.y});
    });
}

int vem_clip_get_property(ClipId id, ColorProperty property, Color* out) {
    return With(id, [&](const Clip& clip) {
        *out = property == ColorProperty::ScreenMultiply ? clip.ScreenTint().multiply
                                                         : ColorAt(clip.CurrentPose(), ChannelOf(property));
    });
}

int vem_clip_set_property(ClipId id, ColorProperty property, const Color& value) {
    if (property == ColorProperty::ScreenMultiply)
        return kErrorInvalid;
    return With(id, [&](Clip& clip) {
        // Alpha is the fourth channel of the run and is overridden together with the three
        // colours.
        return Override(clip, ChannelOf(property), {value.r, value.g, value.b, value.a});
    });
}

int vem_clip_get_property(ClipId id, FloatProperty property, float* out) {
    return With(id, [&](const Clip& clip) {
        // The angle in radians at which the clip's x axis lies on screen, turns of its parents
        // included. The setter below writes the clip's own Rotation channel, which is relative to
        // the parent.
        if (property == FloatProperty::Rotation) {
            const Matrix matrix = clip.ToScreen();
            *out = std::atan2(matrix.b, matrix.a);
        } else {
            const Bounds box = clip.LocalBounds();
            *out = property == FloatProperty::Width ? box.Width() : box.Height();
        }
    });
}

int vem_clip_set_property(ClipId id, FloatProperty property, float value) {
    if (property != FloatProperty::Rotation)
        return kErrorInvalid;
    return With(id, [&](Clip& clip) { return Override(clip, Channel::Rotation, {value}); });
}

int vem_clip_get_property(ClipId id, FlagProperty property, bool* out) {
    if (property == FlagProperty::Dirty)
        return kErrorInvalid;
    return With(id,
                [&](const Clip& clip) { *out = property == FlagProperty::Playing ? clip.playing : clip.set.visible; });
}

int vem_clip_set_property(ClipId id, FlagProperty property, bool value) {
    if (property == FlagProperty::Playing)
        return kErrorInvalid;
    return With(id, [&](Clip& clip) {
        // Dirty passes the test above and is accepted for any clip that is found, but nothing is
        // stored for it.
        if (property == FlagProperty::Visible)
            clip.set.visible = value;
    });
}

int vem_clip_get_property(ClipId id, CountProperty property, std::uint32_t* out) {
    return With(id, [&](const Clip& clip) {
        switch (property) {
            case CountProperty::Blend: *out = static_cast<std::uint32_t>(clip.CurrentBlend()); break;
            case CountProperty::CurrentFrame: *out = clip.frame; break;
            case CountProperty::FrameCount: *out = clip.FrameCount(); break;
            // Both give the number of labels. It is also the bound for the index that the
            // LabelListProperty getter takes.
            case CountProperty::LabelCount:
            case CountProperty::LabelListSize: *out = static_cast<std::uint32_t>(LabelsOf(clip).size()); break;
        }
    });
}

int vem_clip_set_property(ClipId id, CountProperty property, std::uint32_t value) {
    // Blend is the only count that can be written; frame and label counts follow from the clip's
    // content and its playing.
    if (property != CountProperty::Blend || value > 0xFF)
        return kErrorInvalid;
    return With(id, [&](Clip& clip) { clip.set.blend = static_cast<format::Blend>(value); });
}

int vem_clip_get_property(ClipId id, BoundsProperty property, Bounds* out) {
    return With(id, [&](const Clip& clip) {
        *out = property == BoundsProperty::Local ? clip.LocalBounds() : Transform(clip.ToScreen(), clip.LocalBounds());
    });
}

int vem_clip_get_property(ClipId id, MatrixProperty, Matrix* out) {
    return With(id, [&](const Clip& clip) { *out = clip.ToScreen(); });
}

int vem_clip_get_property(ClipId id, TextProperty, std::string_view* out) {
    return With(id, [&](const Clip& clip) { *out = clip.Name(); });
}

int vem_clip_set_property(ClipId id, TextProperty, std::string_view value) {
    return With(id, [&](Clip& clip) {
        // The name is copied, so the caller's text need not outlive the call.
        clip.set.name = std::string(value);
        // A rename can change where a search by path ends, so the tree has to count as changed:
        // FindCache trusts an entry only while the start clip's treeVersion is the one it stored.
        clip.TreeChanged();
        // The parent's entry for this clip carries a hash of its name, which has to follow the new
        // one. A root clip has no such entry.
        if (clip.parent)
            clip.InParent().nameHash = HashName(clip.Name());
    });
}

int vem_clip_get_property(ClipId id, LayerProperty, LayerHandle* out) {
    return With(id, [&](const Clip& clip) { *out = clip.layer->Handle(); });
}

int vem_clip_get_property(ClipId id, LabelProperty, std::string_view label, std::uint32_t* out) {
    return With(id, [&](const Clip& clip) {
        const format::Label* found = clip.FindLabel(label);
        // An unknown label is reported and leaves `out` untouched.
        if (!found) {
            ReportMissing("label", clip, label);
            return kErrorNotFound;
        }
        *out = found->frame;
        return kOk;
    });
}

int vem_clip_get_property(ClipId id, LabelListProperty, std::uint32_t index, LabelRecord* out) {
    return With(id, [&](const Clip& clip) {
        const auto labels = LabelsOf(clip);
        if (index >= labels.size())
            return kErrorNotFound;
        *out = {labels[index].name, static_cast<std::uint32_t>(labels[index].frame)};
        return kOk;
    });
}

int vem_clip_get_screen_placement(ClipId id, ScreenPlacement* out) {
    return With(id, [&](const Clip& clip) {
        const format::Pose pose = clip.CurrentPose();
        // The position needs the parents' matrix alone, while scale, rotation and tint need the
        // clip's pose on top of it. Keeping both results lets one walk up the parents serve them
        // all.
        const OnScreen above = ParentOnScreen(clip);
        const OnScreen own = Nested(above, pose);
        *out = {.position = vem_matrix_transform_point(above.toScreen, PointAt(pose, Channel::X)),
                .scale = ScaleOf(own.toScreen),
                .rotation = std::atan2(own.toScreen.b, own.toScreen.a),
                .multiply = own.tint.multiply,
                .local = clip.LocalBounds(),
                .pivot = PointAt(pose, Channel::PivotX)};
    });
}

int vem_clip_set_property(ClipId id, RectProperty, const Rect* value) {
    // Null takes the clip rect away. Otherwise the rect is copied, so the pointer has to be good
    // for this call only.
    return With(id, [&](Clip& clip) { clip.set.clipRect = value ? std::optional(*value) : std::nullopt; });
}
