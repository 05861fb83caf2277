#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/vem/types.h"

// The vector-animation player; docs/layers.md explains its model. Any thread may call it.
// A call that returns an int returns a negative value on failure and then writes nothing.

namespace vem {

struct RenderCallbacks;
struct TextureCallbacks;

inline constexpr int kOk = 0;
inline constexpr int kErrorInvalid = -18;  ///< No such object, or an argument out of range.
inline constexpr int kErrorNotFound = -2;

inline constexpr unsigned kGroupCount = 16;
inline constexpr std::size_t kMaxEffectBlockSize = 40;

/// A symbol of a package that has been read.
struct SymbolId {
    PackageId package = PackageId::None;
    int index = 0;
};

struct SymbolRecord {
    SymbolId id;
    const char* name = nullptr;
};

struct ImageRecord {
    int textureId = 0;
    int pageWidth = 0, pageHeight = 0;
    Rect area;  ///< On its page.
    const char* name = nullptr;
    /// The colour of every pixel of an opaque picture of one colour, as 0xAARRGGBB; otherwise 0.
    std::uint32_t flatColor = 0;
};

struct PageRecord {
    int textureId = 0;
    int width = 0, height = 0;
};

/// How a page wants to be sampled.
struct TextureInfo {
    bool smoothMinify = true, smoothMagnify = true;
    bool wrapU = false, wrapV = false;
};

enum class ItemKind { TexturePages = 1, Images = 2, Symbols = 9 };

/// A new layer is visible, plays at rate 1 and has its (so far endless) clip rectangle on.
inline constexpr std::uint32_t kLayerVisible = 0x1;
inline constexpr std::uint32_t kLayerCreationMode = 0x200;
inline constexpr std::uint32_t kLayerClipRect = 0x800;
/// Clear: of the layer's matrix only the position counts.
inline constexpr std::uint32_t kLayerOwnMatrix = 0x1000;
/// A layer that may show an opaque picture over the whole screen, which `vem_render` then looks for.
inline constexpr std::uint32_t kLayerMayHideScreen = 0x2000;

struct LayerState {
    std::uint32_t flags = 0;
    float playRate = 0;
    std::uint16_t drawOrder = 0;
    std::int16_t width = 0, height = 0;
};

enum class LayerParam { Scale = 8 };

enum class Traversal { FirstChild = 1, NextSibling = 3, NextOfSameName = 6 };

/// The "Deep" commands also act on all nested clips. Frame 0 rewinds them all. A label, or a frame that
/// carries one, moves those that have the label too; any frame moves those that have no labels at all.
/// DeepPlay leaves alone those that rest on a stop action.
enum class Command { Play = 0xF00, DeepPlay = 0xF0C, Stop = 0xF0D };
enum class FrameCommand { Play = 0xF02, Stop = 0xF04, DeepPlay = 0xF08, DeepStop = 0xF0A };
enum class LabelCommand { Play = 0xF03, Stop = 0xF05, DeepPlay = 0xF09, DeepStop = 0xF0B };

// Clip properties, by the type of their value. "Screen" values include all parents and the layer.
// What the game sets stays, whatever the timeline does.

enum class PointProperty {
    Position = 0x1000,  ///< Of the pivot, in the parent.
    Scale = 0x1003,
    ScreenPosition = 0x1008,  ///< Of the pivot.
    ScreenScale = 0x100D,     ///< Read only.
    Pivot = 0x101B,
};
enum class ColorProperty {
    Multiply = 0x1004,
    Add = 0x1005,
    ScreenMultiply = 0x100A,  ///< Read only.
};
enum class FloatProperty {
    Rotation = 0x100C,  ///< Radians; set within the parent, read as it is on the screen.
    Width = 0x1015,     ///< Unscaled; read only.
    Height = 0x1016,    ///< Unscaled; read only.
};
enum class FlagProperty {
    Visible = 0x1007,
    Dirty = 0x101E,    ///< Write only. Changes show at once, so it has no effect.
    Playing = 0x1030,  ///< Read only.
};
enum class CountProperty {
    Blend = 0x1006,  ///< The only one that can be set.
    CurrentFrame = 0x1010,
    FrameCount = 0x1011,
    LabelCount = 0x101F,
    LabelListSize = 0x102B,  ///< The same as LabelCount.
};
enum class BoundsProperty {
    Placed = 0x1017,  ///< The same as Screen.
    Local = 0x1025,
    Screen = 0x1036,
};
enum class MatrixProperty { Screen = 0x100F };
enum class LabelProperty { Frame = 0x1012 };
enum class LabelListProperty { Name = 0x1020, NameAndFrame = 0x102C };
enum class RectProperty { ClipRect = 0x1023 };
enum class TextProperty { Name = 0x1029 };
enum class LayerProperty { Owner = 0x103B };

struct LabelRecord {
    std::string_view name;
    std::uint32_t frame = 0;
};

enum class ChildType : std::uint16_t { Empty, Image, Symbol, Fill };

/// Its texts last until the clip changes or goes.
struct ChildRecord {
    std::string_view name;
    std::string_view contentName;  ///< Of its symbol or image.
    std::uint16_t depth = 0;       ///< Its place among the siblings, from the back.
    std::uint16_t contentIndex = 0;
    ChildType type = ChildType::Empty;
    std::uint16_t frame = 0;
};

enum class ChildPlacement { Back = 0, Front = 1 };

enum class RenderScope { Group = 2, DrawOrder = 3 };

enum class UtilsParam { VertexCapacity = 1 };

struct UtilsConfig {
    int maxMasks = 16;  ///< Masks nested deeper than this hide nothing.
};

}  // namespace vem

// Start and stop. The callback tables are not copied: changes to them take effect.

void vem_core_init(const vem::RenderCallbacks* callbacks);
/// Makes room for that many layers and clips ahead of time, so that making them later allocates no room of the pools.
void vem_core_set_capacity(int layers, int clips);
/// The modes and options tune a cabinet's player; this one has a single way of working.
void vem_core_set_mode(int mode);
void vem_core_set_option(std::uint32_t mask, std::uint32_t value);
void vem_utils_set_option(std::uint32_t mask, std::uint32_t value);
void vem_utils_init(const vem::UtilsConfig& config, const vem::TextureCallbacks* callbacks);
void vem_utils_set_param(vem::UtilsParam param, int value);
void vem_utils_set_render_callbacks(const vem::RenderCallbacks* callbacks);
void vem_utils_set_texture_callbacks(const vem::TextureCallbacks* callbacks);
/// Destroys every layer and draw object.
void vem_object_release_all();
void vem_utils_shutdown();
void vem_core_shutdown();

// The frame.

/// Timelines run at 60 frames a second. One call moves a layer of rate 1 by one frame at most.
void vem_player_advance(float seconds);
/// Draws the visible objects of a group or of a draw order into the current target, by rising draw
/// order and, within one, oldest first.
void vem_render(vem::RenderScope scope, unsigned which);
/// The same for a screen of that size: where a layer marked `kLayerMayHideScreen` shows a picture of its own opaque
/// over the whole screen, the layers under it are left out, as nobody would see them. Objects that the game draws
/// itself under it still run, with the target covered (`RenderCallbacks::coverTarget`), and where the game says when
/// draws are thrown away (`RenderCallbacks::dropsDraws`), so do the layers under it while another target takes them.
void vem_render(vem::RenderScope scope, unsigned which, const vem::Rect& screen);
/// Draws one object into the current target, visible or not.
void vem_render(vem::LayerHandle layer);

// Packages. The texts in their records live as long as the package.

/// Reads the package whose files lie in a folder of the virtual file system, and makes its
/// textures. A damaged package is refused with a warning and gives a negative id.
vem::PackageId vemu_ngp_read(std::string_view name, std::string_view mountPoint);
/// What would make vemu_ngp_read refuse the package there, or an empty text. Makes no textures and needs no player.
std::string vemu_ngp_check(std::string_view mountPoint);
/// Lets layers be made from the package's symbols.
int vemu_create_stream_call_all(vem::PackageId package);
/// Also takes PackageId::All. A clip that still plays one of its symbols keeps it until it goes.
int vem_utils_release(vem::PackageId package);
/// Images and symbols are counted and listed only when they have a name.
int vem_utils_count_items(vem::PackageId package, vem::ItemKind kind);
int vem_utils_get_texture_page(vem::PageRecord* out, vem::PackageId package, int index);
int vem_utils_get_image(vem::ImageRecord* out, vem::PackageId package, int index);
int vem_utils_get_symbol(vem::SymbolRecord* out, vem::PackageId package, int index);
/// A failed search is recorded as missing. The "any" forms prefer the package read first.
int vem_utils_find_symbol(vem::SymbolRecord* out, vem::PackageId package, std::string_view name);
int vem_utils_find_symbol_any(vem::SymbolRecord* out, std::string_view name);
int vem_utils_find_texture(vem::ImageRecord* out, vem::PackageId package, std::string_view name);
int vem_utils_find_texture_any(vem::ImageRecord* out, std::string_view name);
int vem_utils_make_bitmap_info(VEM_BITMAP_INFO* out, const vem::ImageRecord& image);
/// The id under which the renderer holds a page. This player takes over the ids that the renderer gave.
int vem_utils_get_texture_handle(int textureId);
int vem_utils_get_texture_info(vem::TextureInfo* out, int textureId);
/// How many layers were made from the symbol; `first` gets one of them.
int vem_symbol_live_layers(vem::SymbolId symbol, vem::LayerHandle* first);

// Layers and draw objects. Creation gives LayerHandle::None on failure.

/// Takes the oldest layer prepared of the symbol, where there is one.
vem::LayerHandle vem_layer_create(vem::SymbolId symbol);
/// Makes a layer of the symbol ahead, on any thread, for a later vem_layer_create of it to take as it stands: the
/// same tree that it would make, at its first frame. Until then it is neither listed, stepped nor drawn.
int vem_layer_prepare(vem::SymbolId symbol);
/// Destroys the layers prepared that nothing took.
void vem_layer_drop_prepared();
vem::LayerHandle vem_layer_create_from_bitmap(const VEM_BITMAP_INFO& bitmap);
/// An object that the game draws itself: `kind` comes back as the custom draw callback's header.
vem::LayerHandle vem_draw_object_create(std::uint32_t kind);
int vem_object_is_valid(vem::LayerHandle layer);
int vem_object_is_valid(vem::ClipId clip);
int vem_object_destroy(vem::LayerHandle layer);
/// Fills `out` as far as it reaches and returns how many were written; with `flags`, only the layers that have all
/// of them.
int vem_layer_list(std::span<vem::LayerHandle> out, std::uint32_t flags = 0);
/// The textures, each once, of the pictures that the clips of every layer show on any of their frames, their own or
/// the game's: what the screens may draw of the layers as they stand. Pictures of one colour need none.
void vem_layer_list_textures(std::vector<std::int32_t>& out);
/// The same for the layers of one draw group.
void vem_layer_list_group_textures(unsigned group, std::vector<std::int32_t>& out);
/// The same for the layers named; one that is gone adds none.
void vem_layer_list_textures_of(std::span<const vem::LayerHandle> layers, std::vector<std::int32_t>& out);
int vem_layer_get_state(vem::LayerHandle layer, vem::LayerState* out);
/// The flags of its state alone, which does not measure the layer.
int vem_layer_get_flags(vem::LayerHandle layer, std::uint32_t* out);
/// The name of its symbol; empty for other objects.
const char* vem_layer_get_name(vem::LayerHandle layer);
int vem_layer_replace_bitmap(vem::LayerHandle layer, const VEM_BITMAP_INFO& bitmap);
int vem_layer_set_flags(vem::LayerHandle layer, std::uint32_t mask, std::uint32_t value);
int vem_layer_set_play_rate(vem::LayerHandle layer, float rate);
int vem_layer_set_draw_order(vem::LayerHandle layer, std::uint32_t order);
int vem_layer_set_group(vem::LayerHandle layer, unsigned group);
/// Sets tx and ty of the layer's matrix.
int vem_layer_set_position(vem::LayerHandle layer, vem::Point position);
int vem_layer_get_matrix(vem::LayerHandle layer, vem::Matrix* out);
int vem_layer_set_matrix(vem::LayerHandle layer, const vem::Matrix& matrix);
int vem_layer_set_param(vem::LayerHandle layer, vem::LayerParam param, vem::Point value);
int vem_layer_set_clip_rect(vem::LayerHandle layer, const vem::Rect& rect);
int vem_layer_set_color_mul(vem::LayerHandle layer, const vem::Color& color);
int vem_layer_set_color_add(vem::LayerHandle layer, const vem::Color& color);
/// Keeps a copy of the bytes and hands it to the draw callbacks.
int vem_layer_set_effect_block(vem::LayerHandle layer, const void* block, std::size_t size);

// Matrices.

/// `matrix` with its rotation and scale replaced by that angle in radians; its position stays.
vem::Matrix vem_matrix_rotate(const vem::Matrix& matrix, float angle);
vem::Matrix vem_matrix_translate(const vem::Matrix& matrix, float x, float y);
// These two are defined here, as every frame takes each clip through them.
inline vem::Point vem_matrix_transform_point(const vem::Matrix& matrix, vem::Point point) {
    return {matrix.a * point.x + matrix.c * point.y + matrix.tx, matrix.b * point.x + matrix.d * point.y + matrix.ty};
}

/// Applies `right` first.
inline vem::Matrix vem_matrix_multiply(const vem::Matrix& left, const vem::Matrix& right) {
    const vem::Point origin = vem_matrix_transform_point(left, {right.tx, right.ty});
    return {left.a * right.a + left.c * right.b,
            left.b * right.a + left.d * right.b,
            left.a * right.c + left.c * right.d,
            left.b * right.c + left.d * right.d,
            origin.x,
            origin.y};
}

// Clips. A search gives ClipId::Unbound on failure.

/// Follows a path of names with "/" between them; "/" alone is the start itself. Each name is
/// looked for among the children, and then among the deeper clips, that exist on this frame.
/// A clip that exists on no frame is recorded as missing.
vem::ClipId vem_clip_find(vem::LayerHandle layer, std::string_view path);
vem::ClipId vem_clip_find(vem::ClipId parent, std::string_view path);
/// The same search, for a clip that may well be absent: nothing is recorded.
vem::ClipId vem_clip_probe(vem::ClipId parent, std::string_view path);
inline vem::ClipId vem_clip_find_child(vem::ClipId parent, std::string_view path) {
    return vem_clip_find(parent, path);
}
/// Moves on whenever a clip at or below `clip` appears on its frame, goes, or is renamed. While it
/// stays the same, a search from the clip finds what it found before. None for no such clip.
std::optional<std::uint32_t> vem_clip_tree_version(vem::ClipId clip);
/// The child that a ChildRecord describes.
vem::ClipId vem_clip_find_glyph(vem::ClipId parent, std::uint16_t depth, std::uint16_t contentIndex);
/// NextOfSameName stays among the siblings.
vem::ClipId vem_clip_traverse(vem::ClipId clip, vem::Traversal mode);
/// The clips below `root` with that name that exist on this frame, each before the clips inside it: what traversing
/// by FirstChild and NextSibling finds, in one call. Fills `out` as far as it reaches and returns how many there are.
int vem_clip_find_all_named(vem::ClipId root, std::string_view name, std::span<vem::ClipId> out);
/// Fills `out` as far as it reaches and returns how many children exist on this frame.
int vem_clip_enumerate_children(vem::ClipId clip, std::span<vem::ChildRecord> out);
/// An empty clip that exists on all frames.
vem::ClipId vem_clip_create_child(vem::ClipId parent, std::string_view name, vem::ChildPlacement placement);
int vem_clip_replace_bitmap(vem::ClipId clip, const VEM_BITMAP_INFO& bitmap);
/// The clip starts the symbol from frame 0 with new children, and keeps its own name and pose.
int vem_clip_swap_symbol(vem::ClipId clip, vem::SymbolId symbol);

int vem_clip_control(vem::ClipId clip, vem::Command command);
/// A frame past the end stands for the last one.
int vem_clip_control(vem::ClipId clip, vem::FrameCommand command, std::uint32_t frame);
int vem_clip_control(vem::ClipId clip, vem::LabelCommand command, std::string_view label);

int vem_clip_get_property(vem::ClipId clip, vem::PointProperty property, vem::Point* out);
int vem_clip_get_property(vem::ClipId clip, vem::ColorProperty property, vem::Color* out);
int vem_clip_get_property(vem::ClipId clip, vem::FloatProperty property, float* out);
int vem_clip_get_property(vem::ClipId clip, vem::FlagProperty property, bool* out);
int vem_clip_get_property(vem::ClipId clip, vem::CountProperty property, std::uint32_t* out);
int vem_clip_get_property(vem::ClipId clip, vem::BoundsProperty property, vem::Bounds* out);
int vem_clip_get_property(vem::ClipId clip, vem::MatrixProperty property, vem::Matrix* out);
int vem_clip_get_property(vem::ClipId clip, vem::TextProperty property, std::string_view* out);
int vem_clip_get_property(vem::ClipId clip, vem::LayerProperty property, vem::LayerHandle* out);
/// Fails for a label that the clip lacks, and records it as missing.
int vem_clip_get_property(vem::ClipId clip, vem::LabelProperty property, std::string_view label, std::uint32_t* out);
int vem_clip_get_property(vem::ClipId clip, vem::LabelListProperty property, std::uint32_t index,
                          vem::LabelRecord* out);
/// One walk up the parents, where reading the values one by one takes one walk for each.
int vem_clip_get_screen_placement(vem::ClipId clip, vem::ScreenPlacement* out);
/// Where a clip's own picture, drawn as the clip stands, hides all that lies under it on the screen: the corners of
/// its opaque parts, round each in turn. None while the clip or a parent is hidden, translucent, blended other than
/// normally, filtered, masked or cut by a rectangle, or while it shows a picture of the game's.
int vem_clip_get_opaque_cover(vem::ClipId clip, std::vector<vem::Corners>* out);

int vem_clip_set_property(vem::ClipId clip, vem::PointProperty property, vem::Point value);
int vem_clip_set_property(vem::ClipId clip, vem::ColorProperty property, const vem::Color& value);
int vem_clip_set_property(vem::ClipId clip, vem::FloatProperty property, float value);
int vem_clip_set_property(vem::ClipId clip, vem::FlagProperty property, bool value);
int vem_clip_set_property(vem::ClipId clip, vem::CountProperty property, std::uint32_t value);
/// Null takes the rectangle away.
int vem_clip_set_property(vem::ClipId clip, vem::RectProperty property, const vem::Rect* value);
/// After an empty name the clip can no longer be found.
int vem_clip_set_property(vem::ClipId clip, vem::TextProperty property, std::string_view value);
