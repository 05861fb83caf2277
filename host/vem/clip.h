#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/vem/package_format.h"
#include "host/vem/types.h"
#include "host/vem/vem.h"

namespace vem {

class Library;
struct Layer;

/// A multiply and an add colour, as they accumulate from a layer down to its clips.
struct Tint {
    Color multiply = kWhite;
    Color add;

    /// What a child with that pose gets.
    Tint Nested(const format::Pose& pose) const {
        using enum format::Channel;
        return {.multiply = {multiply.r * pose[Red], multiply.g * pose[Green], multiply.b * pose[Blue],
                             multiply.a * pose[Alpha]},
                .add = {add.r + multiply.r * pose[AddRed], add.g + multiply.g * pose[AddGreen],
                        add.b + multiply.b * pose[AddBlue], add.a + multiply.a * pose[AddAlpha]}};
    }
};

inline Matrix ToMatrix(const format::Pose& pose) {
    using enum format::Channel;
    Matrix m = pose[Rotation] == 0 ? Matrix{} : vem_matrix_rotate({}, pose[Rotation]);
    m.a *= pose[ScaleX];
    m.b *= pose[ScaleX];
    m.c *= pose[ScaleY];
    m.d *= pose[ScaleY];
    m.tx = pose[X] - (m.a * pose[PivotX] + m.c * pose[PivotY]);
    m.ty = pose[Y] - (m.b * pose[PivotX] + m.d * pose[PivotY]);
    return m;
}

/// The upright rectangle around `box` after the transformation.
Bounds Transform(const Matrix& matrix, const Bounds& box);
std::uint32_t HashName(std::string_view name);

/// One instance in a layer's tree. All clips of a symbol are made with it, whatever their frames, so
/// that playing allocates nothing; `present` tells which exist on the parent's current frame.
struct Clip {
    struct Child {
        std::uint32_t nameHash = 0;
        /// Known to have neither a timeline nor children, so that stepping it does nothing.
        bool inert = false;
        Clip* clip = nullptr;
    };

    /// What the game has set.
    struct Overrides {
        bool visible = true;
        std::uint16_t channels = 0;  ///< One bit for each channel of `pose` that counts.
        std::optional<format::Blend> blend;
        format::Pose pose;
        std::optional<VEM_BITMAP_INFO> bitmap;
        std::optional<Rect> clipRect;
        std::optional<std::string> name;
    };

    std::uint32_t id = 0;
    int frame = 0;
    bool playing = false;
    bool present = true;
    /// Stepping changes nothing at or below it: nothing there plays. Cleared whenever a timeline there moves or
    /// starts from outside a step.
    bool resting = false;
    /// Moves on whenever a clip at or below this one appears, goes or takes another name, so that a search
    /// from here that found something may be trusted again while it stays.
    std::uint32_t treeVersion = 0;
    const format::Symbol* symbol = nullptr;  ///< Null when it has no timeline.
    const format::Placement* placement = nullptr;
    std::vector<Child> children;  ///< Back to front.
    Clip* parent = nullptr;
    Layer* layer = nullptr;
    const Library* library = nullptr;  ///< Holds its symbol or image.
    /// Set where the game chose the symbol: it keeps the package for all clips below.
    std::shared_ptr<const Library> chosenLibrary;
    Overrides set;

    ClipId Id() const { return static_cast<ClipId>(id); }
    std::string_view Name() const { return set.name ? *set.name : placement->name; }
    format::Blend CurrentBlend() const { return set.blend.value_or(placement->blend); }
    int FrameCount() const { return symbol ? symbol->frameCount : 1; }
    const format::Label* FindLabel(std::string_view name) const;
    bool RestsOnStop() const;

    // The timeline.
    void Restart();
    void GoTo(int target, bool play);
    void Play();
    void Step();
    /// Moves `treeVersion` on here and in every clip above.
    void TreeChanged();
    /// Where the parent lists it; only for a clip with a parent.
    Child& InParent() const;
    /// To be called once it has a timeline or children, which stepping may change.
    void MayStep();

    // The geometry.
    void Override(format::Channel channel, float value);
    format::Pose CurrentPose() const;
    /// The same, where the parent's `Time` is known already.
    format::Pose PoseAt(float parentTime) const;
    /// The game's bitmap, else its own image, else null.
    const VEM_BITMAP_INFO* Picture() const;
    /// Where `picture` lies in the clip.
    Bounds PictureBounds(const VEM_BITMAP_INFO& picture) const;
    Bounds LocalBounds() const;
    Matrix ParentToScreen() const;
    Matrix ToScreen() const;
    Tint ScreenTint() const;
    /// Its place on the timeline, which lies between two frames on a faster display.
    float Time() const;

private:
    const format::Action* ActionHere() const;
    /// The box that the layout gives it, whatever picture it shows; empty when there is none.
    Bounds LayoutBox() const;
    /// True when every child that is there rests.
    bool UpdateChildren(bool step, bool frameChanged = true);
    /// Clears `resting` here and in every clip above.
    void Wake();
};

}  // namespace vem
