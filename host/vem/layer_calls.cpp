/*
 * Makes, lists, changes and destroys layers for callers that hold handles. Creation works under
 * the player lock: it makes an empty layer, gives it content and destroys it again if that fails,
 * so that no half-made layer stays behind. Calls on an existing layer find it through With, whose
 * result most of them return. The texture lists walk the layers' clip trees, gather ids with
 * repeats and reduce them to one of each at the end.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "host/vem/player.h"

using namespace vem;

namespace {

/// Makes a layer whose root clip `fill` gives its content.
LayerHandle CreateWithRoot(const PlayerLock& player, const auto& fill) {
    Layer* layer = player->CreateLayer();
    if (!layer)
        return LayerHandle::None;
    layer->root = player->CreateClip(*layer, nullptr);
    // The root is tested before `fill` runs, so `fill` may use it without a test of its own.
    if (layer->root && fill(*layer))
        return layer->Handle();
    player->DestroyLayer(*layer);
    return LayerHandle::None;
}

void AddPictureTextures(const Clip& clip, std::vector<std::int32_t>& out) {
    // Picture is asked only when the clip has a bitmap or a placement to take one from. Pictures
    // of one flat colour are left out even if they have a texture id. Whether the clip is present
    // or visible is not looked at, so textures of hidden clips are listed as well.
    const VEM_BITMAP_INFO* picture = clip.set.bitmap || clip.placement ? clip.Picture() : nullptr;
    // A tree holds many pictures of each texture, mostly one after another: those that follow the same texture add
    // nothing for KeepEachOnce to sort.
    if (picture && picture->id > 0 && picture->flatColor == 0 && (out.empty() || out.back() != picture->id))
        out.push_back(picture->id);
    for (const Clip::Child& child : clip.children)
        AddPictureTextures(*child.clip, out);
}

// Sorting comes first because unique drops only equal neighbours: 5, 7, 5 becomes 5, 5, 7 and then
// 5, 7. Callers therefore get the ids in ascending order.
void KeepEachOnce(std::vector<std::int32_t>& ids) {
    std::ranges::sort(ids);
    ids.erase(std::ranges::unique(ids).begin(), ids.end());
}

void ListTextures(std::optional<unsigned> group, std::vector<std::int32_t>& out) {
    out.clear();
    {
        // The lock covers only the walk through the layers. Sorting works on the caller's own list
        // and is done after the lock is let go.
        const PlayerLock player;
        for (const Layer* layer : player->Layers()) {
            if (layer->root && (!group || layer->group == *group))
                AddPictureTextures(*layer->root, out);
        }
    }
    KeepEachOnce(out);
}

std::int16_t ToExtent(float length) {
    // Fractions are cut off and lengths beyond the type's range are held at its end: 12.9 gives 12
    // and 40000 gives 32767. A negative length or NaN fails the comparison and gives 0.
    return static_cast<std::int16_t>(length > 0 ? std::min(length, 32767.0f) : 0);
}

}  // namespace

LayerHandle vem_layer_create(SymbolId symbol) {
    const PlayerLock player;
    const Player::Package* package = player->FindPlayable(symbol);
    if (!package)
        return LayerHandle::None;
    // A layer made ready by vem_layer_prepare is used up first. Only when there is none for this
    // symbol and library is one built here.
    if (const Layer* prepared = player->TakePrepared(symbol, package->library.get()))
        return prepared->Handle();
    Layer* layer = player->CreateLayer();
    if (!layer)
        return LayerHandle::None;
    if (player->FillFromSymbol(*layer, symbol, package->library))
        return layer->Handle();
    player->DestroyLayer(*layer);
    return LayerHandle::None;
}

int vem_layer_prepare(SymbolId symbol) {
    const PlayerLock player;
    const Player::Package* package = player->FindPlayable(symbol);
    if (!package)
        return kErrorInvalid;
    // Nothing is handed out: the layer waits in the player until vem_layer_create takes it or
    // vem_layer_drop_prepared discards it.
    return player->PrepareLayer(symbol, package->library) ? kOk : kErrorInvalid;
}

void vem_layer_drop_prepared() {
    PlayerLock()->DropPrepared();
}

LayerHandle vem_layer_create_from_bitmap(const VEM_BITMAP_INFO& bitmap) {
    // The temporary PlayerLock lives until the whole call has ended, so the layer is made and
    // filled under one lock.
    return CreateWithRoot(PlayerLock(), [&](Layer& layer) {
        layer.root->set.bitmap = bitmap;
        return true;
    });
}

LayerHandle vem_draw_object_create(std::uint32_t kind) {
    const PlayerLock player;
    Layer* layer = player->CreateLayer();
    if (!layer)
        return LayerHandle::None;
    // Such a layer gets no root clip here. This is why code that uses a layer's root tests it
    // first: without one, the layer lists no textures and its state has an extent of 0.
    layer->customKind = kind;
    return layer->Handle();
}

int vem_object_is_valid(LayerHandle layer) {
    // The empty function makes this a bare lookup, whose result is the answer.
    return With(layer, [](const Layer&) {});
}

int vem_object_destroy(LayerHandle layer) {
    return With(layer, [](Layer& found) { PlayerLock()->DestroyLayer(found); });
}

int vem_layer_list(std::span<LayerHandle> out, std::uint32_t flags) {
    const PlayerLock player;
    std::size_t count = 0;
    for (const Layer* layer : player->Layers()) {
        // A full list ends the search without a sign that more layers would have matched, so a
        // count equal to the size of `out` may be incomplete.
        if (count == out.size())
            break;
        // A layer must have all the flags asked for, not just one: 0b101 matches 0b111 but not
        // 0b100. With 0 every layer matches.
        if ((layer->flags & flags) == flags)
            out[count++] = layer->Handle();
    }
    return static_cast<int>(count);
}

void vem_layer_list_textures(std::vector<std::int32_t>& out) {
    ListTextures(std::nullopt, out);
}

void vem_layer_list_group_textures(unsigned group, std::vector<std::int32_t>& out) {
    ListTextures(group, out);
}

void vem_layer_list_textures_of(std::span<const LayerHandle> layers, std::vector<std::int32_t>& out) {
    out.clear();
    for (const LayerHandle handle : layers) {
        // The result is ignored on purpose of the list: a handle that names no layer adds nothing
        // and the others are still walked.
        With(handle, [&](const Layer& layer) {
            if (layer.root)
                AddPictureTextures(*layer.root, out);
        });
    }
    KeepEachOnce(out);
}

int vem_layer_get_state(LayerHandle layer, LayerState* out) {
    return With(layer, [&](const Layer& found) {
        // The size is that of the root's local bounds, without the layer's own matrix or scale.
        const Bounds box = found.root ? found.root->LocalBounds() : Bounds{};
        *out = {found.flags, found.playRate, static_cast<std::uint16_t>(found.drawOrder), ToExtent(box.Width()),
                ToExtent(box.Height())};
    });
}

int vem_layer_get_flags(LayerHandle layer, std::uint32_t* out) {
    return With(layer, [&](const Layer& found) { *out = found.flags; });
}

const char* vem_layer_get_name(LayerHandle layer) {
    const char* name = "";
    // The pointer leads into the layer's own string, so it must not be kept beyond the layer or a
    // change of its name. A layer that is not found gives an empty string.
    With(layer, [&](const Layer& found) { name = found.name.c_str(); });
    return name;
}

int vem_layer_replace_bitmap(LayerHandle layer, const VEM_BITMAP_INFO& bitmap) {
    return With(layer, [&](const Layer& found) {
        return found.root ? vem_clip_replace_bitmap(found.root->Id(), bitmap) : kErrorInvalid;
    });
}

int vem_layer_set_flags(LayerHandle layer, std::uint32_t mask, std::uint32_t value) {
    // Bits outside the mask keep their value: flags 0b0110 with mask 0b0011 and value 0b0001
    // become 0b0101.
    return With(layer, [&](Layer& found) { found.flags = (found.flags & ~mask) | (value & mask); });
}

int vem_layer_set_play_rate(LayerHandle layer, float rate) {
    // Only NaN and infinities are refused; zero and negative rates are stored.
    return std::isfinite(rate) ? With(layer, [&](Layer& found) { found.playRate = rate; }) : kErrorInvalid;
}

int vem_layer_set_draw_order(LayerHandle layer, std::uint32_t order) {
    return With(layer, [&](Layer& found) { found.drawOrder = order; });
}

int vem_layer_set_group(LayerHandle layer, unsigned group) {
    return group < kGroupCount ? With(layer, [&](Layer& found) { found.group = group; }) : kErrorInvalid;
}

int vem_layer_set_position(LayerHandle layer, Point position) {
    return With(layer, [&](Layer& found) {
        // Only the translation is replaced; scale and rotation in the matrix stay.
        found.matrix.tx = position.x;
        found.matrix.ty = position.y;
    });
}

int vem_layer_get_matrix(LayerHandle layer, Matrix* out) {
    return With(layer, [&](const Layer& found) { *out = found.matrix; });
}

int vem_layer_set_matrix(LayerHandle layer, const Matrix& matrix) {
    return With(layer, [&](Layer& found) { found.matrix = matrix; });
}

int vem_layer_set_param(LayerHandle layer, LayerParam, Point value) {
    // Kept apart from the matrix, so a later vem_layer_set_matrix does not undo it.
    return With(layer, [&](Layer& found) { found.scale = value; });
}

int vem_layer_set_clip_rect(LayerHandle layer, const Rect& rect) {
    // The rect alone does not clip: DrawsUnchanged counts it only together with the kLayerClipRect
    // flag.
    return With(layer, [&](Layer& found) { found.clipRect = rect; });
}

int vem_layer_set_color_mul(LayerHandle layer, const Color& color) {
    return With(layer, [&](Layer& found) { found.tint.multiply = color; });
}

int vem_layer_set_color_add(LayerHandle layer, const Color& color) {
    return With(layer, [&](Layer& found) { found.tint.add = color; });
}

int vem_layer_set_effect_block(LayerHandle layer, const void* block, std::size_t size) {
    // The limit is checked before the lookup and bounds the copy below.
    if (size > kMaxEffectBlockSize)
        return kErrorInvalid;
    return With(layer, [&](Layer& found) {
        // Null switches the block off; its old bytes stay in place, but hasBlock no longer
        // announces them.
        found.hasBlock = block != nullptr;
        if (block)
            std::memcpy(found.block.data(), block, size);
    });
}
