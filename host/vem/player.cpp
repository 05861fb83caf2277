/*
 * Builds, reuses and destroys layers and their clip trees, and steps their timelines. Layers and
 * clips come from two pools; a tree is made by recursion over a symbol's placements and goes back
 * to the pool children first. A layer is either listed, and then stepped and drawn, or waits among
 * the prepared ones until TakePrepared moves it over. The functions at the end reach this shared
 * state through a PlayerLock.
 */
#include "host/vem/player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/zel/missing.h"

namespace vem {
namespace {

// Clips that no symbol placed, such as roots, point here, so that the renderer can read a clip's
// placement without a null test.
const format::Placement kPlainPlacement;

/// Room for this many children stays with a clip's slot when its children go. The pool hands its slots out in turn,
/// so a slot's next clip is seldom like its last, and if each kept all its room, every slot would in time hold room
/// for the largest symbol that it ever showed.
constexpr std::size_t kKeptChildren = 8;

/// True when the clips below are just those that CreateChildren made for the symbol: none attached, moved or given a
/// symbol of their own since.
bool HasOwnTree(const Clip& clip) {
    // The clip must have a symbol; SetSymbol compares that first.
    const std::vector<format::Placement>& placements = clip.symbol->placements;
    if (clip.children.size() != placements.size())
        return false;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Clip& child = *clip.children[i].clip;
        const format::Placement& placement = placements[i];
        const format::Symbol* symbol =
            placement.content == format::Content::Symbol ? &clip.library->Package().symbols[placement.index] : nullptr;
        // Compared by address: the child must stem from the very placement at this position, so a
        // changed order is noticed too.
        if (child.placement != &placement || child.symbol != symbol || child.library != clip.library ||
            child.chosenLibrary)
            return false;
        if (symbol ? !HasOwnTree(child) : !child.children.empty())
            return false;
    }
    return true;
}

// Never destroyed: static objects of the game let go of their layers at exit.
SharedPlayer& TheShared() {
    static SharedPlayer& shared = *std::make_unique<SharedPlayer>().release();
    return shared;
}

// Needs a root and a rate above 0, which vem_player_advance tests. At rate 1, two calls with half
// a frame leave 0.5 and then step once, leaving 0.
void Advance(Layer& layer, float frames) {
    // Two halves of a frame, rounded as floats, must still add up to a whole one.
    constexpr float kTolerance = 1.0f / 1024;
    constexpr float kMostSteps = 1024;
    const float due = layer.partOfFrame + frames * layer.playRate;
    const float whole = std::floor(due + kTolerance);
    layer.partOfFrame = due - whole > kTolerance ? due - whole : 0;
    // After a long pause the timeline does not catch up: at rate 1, five frames due give one step
    // and the other four are dropped. At rate 2.5, calls of one frame give 2 steps, then 3.
    const int steps = static_cast<int>(std::min({whole, std::ceil(layer.playRate), kMostSteps}));
    // A step of a tree at rest would change nothing.
    for (int i = 0; i < steps && !layer.root->resting; ++i)
        layer.root->Step();
}

}  // namespace

Matrix Layer::ToScreen() const {
    // Without a matrix of its own, the layer takes just the position from it. The scale is the
    // inner factor, like a clip's pose in the renderer, so it does not stretch that position.
    const Matrix placed = flags & kLayerOwnMatrix ? matrix : Matrix{.tx = matrix.tx, .ty = matrix.ty};
    return vem_matrix_multiply(placed, {.a = scale.x, .d = scale.y});
}

PlayerLock::PlayerLock() : m_shared(TheShared()), m_lock(m_shared.mutex) {}

// The result points into the vector and is lost when packages are added or removed.
Player::Package* Player::Find(PackageId id) {
    const auto found = std::ranges::find(packages, id, &Package::id);
    return found == packages.end() ? nullptr : &*found;
}

// FillFromSymbol and SetSymbol index the symbols untested, so an index from outside has to be
// checked first, as here.
const Player::Package* Player::FindPlayable(SymbolId symbol) {
    const Package* package = Find(symbol.package);
    const bool exists = package && symbol.index >= 0 && symbol.index < std::ssize(package->library->Package().symbols);
    return exists && package->playable ? package : nullptr;
}

void Player::Reserve(std::size_t layers, std::size_t clips) {
    m_layerPool.Reserve(layers);
    m_layers.reserve(layers);
    renderQueue.reserve(layers);
    m_clipPool.Reserve(clips);
}

Layer* Player::TakeLayer() {
    Layer* layer = m_layerPool.Take();
    if (layer) {
        // The reset would wipe the id by which handles find the slot, so it is put back.
        const std::uint32_t id = layer->id;
        *layer = {};
        layer->id = id;
    }
    return layer;
}

Layer* Player::CreateLayer() {
    Layer* layer = TakeLayer();
    if (layer)
        m_layers.push_back(layer);
    return layer;
}

// Works for a layer that is listed, prepared or neither, and for one whose tree is missing or half
// made.
void Player::DestroyLayer(Layer& layer) {
    if (layer.root)
        DestroyClip(*layer.root);
    std::erase(m_layers, &layer);
    std::erase(m_prepared, &layer);
    m_layerPool.Give(layer);
}

bool Player::FillFromSymbol(Layer& layer, SymbolId symbol, std::shared_ptr<const Library> library) {
    layer.root = CreateClip(layer, nullptr);
    if (!layer.root)
        return false;
    layer.source = symbol;
    // Reads the library before the next line moves it away.
    layer.name = library->Package().symbols[symbol.index].name;
    return SetSymbol(*layer.root, std::move(library), symbol.index);
}

Layer* Player::PrepareLayer(SymbolId symbol, const std::shared_ptr<const Library>& library) {
    Layer* layer = TakeLayer();
    if (!layer)
        return nullptr;
    if (!FillFromSymbol(*layer, symbol, library)) {
        DestroyLayer(*layer);
        return nullptr;
    }
    m_prepared.push_back(layer);
    return layer;
}

// Relies on prepared layers having a root: PrepareLayer lists a layer only once its tree is
// complete.
Layer* Player::TakePrepared(SymbolId symbol, const Library* library) {
    const auto found = std::ranges::find_if(m_prepared, [&](const Layer* layer) {
        return layer->source.package == symbol.package && layer->source.index == symbol.index &&
               layer->root->chosenLibrary.get() == library;
    });
    if (found == m_prepared.end())
        return nullptr;
    Layer* layer = *found;
    m_prepared.erase(found);
    m_layers.push_back(layer);
    return layer;
}

void Player::DropPrepared() {
    // DestroyLayer takes the layer off this list, which ends the loop and rules out iterating over
    // it.
    while (!m_prepared.empty())
        DestroyLayer(*m_prepared.back());
}

// Children and chosenLibrary are not reset here, because DestroyClip empties them before a slot
// goes back. The caller must attach the clip to its parent.
Clip* Player::CreateClip(Layer& layer, Clip* parent) {
    Clip* clip = m_clipPool.Take();
    if (clip) {
        clip->frame = 0;
        clip->playing = false;
        clip->present = true;
        clip->resting = false;
        clip->symbol = nullptr;
        clip->placement = &kPlainPlacement;
        clip->parent = parent;
        clip->layer = &layer;
        clip->library = parent ? parent->library : nullptr;
        clip->set = {};
    }
    return clip;
}

// The old children point into the old library, so they must go before chosenLibrary is replaced,
// which may free it. The new chosenLibrary keeps alive what the raw pointers in the tree refer to.
bool Player::SetSymbol(Clip& clip, std::shared_ptr<const Library> library, int index) {
    const format::Symbol* symbol = &library->Package().symbols[index];
    // Set again, a symbol starts over in the clips that it has, as it would in new ones, and takes no room.
    const bool again = clip.symbol == symbol && clip.library == library.get() && HasOwnTree(clip);
    if (!again)
        DestroyChildren(clip);
    clip.TreeChanged();
    clip.MayStep();
    clip.library = library.get();
    clip.symbol = symbol;
    clip.chosenLibrary = std::move(library);
    // While a bitmap is set, the renderer draws just the named children.
    clip.set.bitmap.reset();
    bool complete = true;
    if (again)
        RenewChildren(clip);
    else
        complete = CreateChildren(clip);
    clip.Restart();
    return complete;
}

// Ends only if no symbol contains itself, which NestingCheck refuses. On failure the clips made so
// far stay attached.
bool Player::CreateChildren(Clip& clip) {
    clip.children.reserve(clip.symbol->placements.size());
    for (const format::Placement& placement : clip.symbol->placements) {
        Clip* child = CreateClip(*clip.layer, &clip);
        if (!child)
            return false;
        child->placement = &placement;
        child->present = false;
        const bool timed = placement.content == format::Content::Symbol;
        // Attached before its own children are made, so that DestroyChildren can still reach it if
        // those run out of room.
        clip.children.push_back({.nameHash = HashName(placement.name), .inert = !timed, .clip = child});
        if (timed) {
            child->symbol = &clip.library->Package().symbols[placement.index];
            if (!CreateChildren(*child))
                return false;
        }
    }
    return true;
}

// Placement, symbol and library stay as they are, since HasOwnTree has just confirmed them.
// Whatever state CreateClip resets for a new clip must be reset here as well.
void Player::RenewChildren(Clip& clip) {
    for (Clip::Child& child : clip.children) {
        Clip& renewed = *child.clip;
        child.nameHash = HashName(renewed.placement->name);
        child.inert = !renewed.symbol;
        renewed.frame = 0;
        renewed.playing = false;
        renewed.present = false;
        renewed.resting = false;
        renewed.set = {};
        if (renewed.symbol)
            RenewChildren(renewed);
    }
}

void Player::DestroyChildren(Clip& clip) {
    for (const Clip::Child& child : clip.children)
        DestroyClip(*child.clip);
    clip.children.clear();
    // Clearing keeps the room, so a larger vector is replaced: room for 8 stays, room for 9 is
    // released.
    if (clip.children.capacity() > kKeptChildren)
        clip.children = std::vector<Clip::Child>();
}

// Does not take the clip out of its parent's list; the caller sees to that. Dropping chosenLibrary
// keeps an idle slot from holding a library alive.
void Player::DestroyClip(Clip& clip) {
    DestroyChildren(clip);
    clip.chosenLibrary.reset();
    m_clipPool.Give(clip);
}

// Walks up to the root, whose place the layer's name takes, and skips unnamed clips. For "/icon"
// in "bar", inside an unnamed clip in "panel" of layer "hud", it reports "hud/panel/bar/icon".
void ReportMissing(std::string_view kind, const Clip& clip, std::string_view name) {
    std::string path(name.starts_with('/') ? name.substr(1) : name);
    for (const Clip* inner = &clip; inner->parent; inner = inner->parent)
        if (!inner->Name().empty())
            path = std::string(inner->Name()) + "/" + path;
    zel::ReportMissing(kind, clip.layer->name + ("/" + path));
}

}  // namespace vem

using vem::PlayerLock;

void vem_core_init(const vem::RenderCallbacks* callbacks) {
    vem_utils_set_render_callbacks(callbacks);
}

void vem_core_set_capacity(int layers, int clips) {
    // A negative number would become a huge size when converted.
    PlayerLock()->Reserve(std::max(layers, 0), std::max(clips, 0));
}

void vem_core_set_mode(int) {}
void vem_core_set_option(std::uint32_t, std::uint32_t) {}
void vem_utils_set_option(std::uint32_t, std::uint32_t) {}

void vem_utils_init(const vem::UtilsConfig& config, const vem::TextureCallbacks* callbacks) {
    PlayerLock()->config = config;
    vem_utils_set_texture_callbacks(callbacks);
}

void vem_utils_set_param(vem::UtilsParam, int value) {
    constexpr int kVerticesOfQuad = 6;
    // A quad is two triangles of 3 vertices, so at least one whole quad fits into a batch.
    PlayerLock()->vertexCapacity = std::max(value, kVerticesOfQuad);
}

// Keeps the pointer, not a copy, so the table must live until it is replaced. With null, rendering
// returns at once.
void vem_utils_set_render_callbacks(const vem::RenderCallbacks* callbacks) {
    PlayerLock()->render = callbacks;
}

void vem_utils_set_texture_callbacks(const vem::TextureCallbacks* callbacks) {
    PlayerLock()->textures = callbacks;
}

// One lock covers both loops, so no other thread can add a layer in between.
void vem_object_release_all() {
    const PlayerLock player;
    player->DropPrepared();
    while (!player->Layers().empty())
        player->DestroyLayer(*player->Layers().back());
}

void vem_utils_shutdown() {
    // Packages are released while the texture callbacks are still set.
    vem_utils_release(vem::PackageId::All);
    vem_utils_set_texture_callbacks(nullptr);
}

void vem_core_shutdown() {
    vem_object_release_all();
    vem_utils_set_render_callbacks(nullptr);
}

void vem_player_advance(float seconds) {
    // Written as a negation so that a value that is not a number is refused too.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    const PlayerLock player;
    for (vem::Layer* layer : player->Layers())
        if (layer->root && layer->playRate > 0)
            vem::Advance(*layer, seconds * vem::format::kFramesPerSecond);
}
