/*
 * Keeps texels in memory until the device takes them, along two paths. Level 0 of a dynamic
 * texture is written in place in a shadow copy under a lock, which also widens the rectangle of
 * what changed; other writes become packed patches in a queue. Both paths first warn the watcher
 * if held draws read the texture, then set the changed flag and raise the write count under the
 * storage's mutex. A patch written to a static texture can also offer it to the loader, through
 * one global queue pointer and a state kept in each object.
 */
#include "host/gfx/texture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "host/gfx/capture.h"
#include "host/gfx/formats.h"
#include "host/gfx/image/codecs.h"
#include "host/gfx/rects.h"
#include "host/gfx/storage.h"
#include "host/zel/memory.h"

namespace gfx {
namespace {

/// Only level 0 is followed, and a render target is drawn into by the device.
bool KeepsOpaqueCells(const TextureDesc& desc) {
    return desc.format == Format::A8R8G8B8 && desc.levels == 1 && desc.usage != Usage::RenderTarget &&
           !desc.drawnBlended;
}

// Raised in the constructor and lowered in the destructor by the same sum, which depends only on
// the description as the constructor settled it.
std::atomic<std::uint64_t> g_bytesInUse = 0;
std::atomic<int> g_countInUse = 0;

// Held during each call into the queue, so that no call is still running in the old queue once
// SetPreloadQueue returns. A queue's Add and IsBusy must therefore not offer textures or call
// IsPreloading themselves.
std::mutex g_preloadMutex;
PreloadQueue* g_preloadQueue = nullptr;

std::atomic<HeldTexelsWatcher> g_heldTexelsWatcher = nullptr;

/// Before the texels of a texture change.
void WatchHeldTexels(const Texture::Storage& storage) {
    // Callers come here before they take this storage's mutex, so the watcher does not run under
    // their lock on it.
    if (!storage.readByHeldDraws.load(std::memory_order_acquire))
        return;
    if (const HeldTexelsWatcher watcher = g_heldTexelsWatcher.load(std::memory_order_acquire))
        watcher();
}

bool IsValid(const TextureDesc& desc) {
    const BlockLayout blocks = BlocksOf(desc.format);
    // Zero levels pass, since they ask for the whole chain.
    if (!IsImageSize(desc.width, desc.height) || desc.levels < 0 || blocks.bytes == 0)
        return false;
    if (desc.usage == Usage::RenderTarget)
        return HoldsColors(desc.format);
    return !blocks.IsCompressed() || !desc.autoMips;
}

// Counts each level once in the texture's format; the shadow copy and waiting patches are not
// included.
std::uint64_t BytesOf(const Texture& texture) {
    std::uint64_t bytes = 0;
    for (int level = 0; level < texture.LevelCount(); ++level)
        bytes += BlocksOf(texture.Desc().format).Bytes(texture.Bounds(level));
    return bytes;
}

// The left and top must start a block, but the right and bottom may also end at the level's
// border. With blocks of 4 in a level 10 texels wide, right edges of 4, 8 and 10 pass and 6 does
// not.
bool LiesOnBlocks(const Rect& rect, const Rect& bounds, int size) {
    return rect.left % size == 0 && rect.top % size == 0 && (rect.right % size == 0 || rect.right == bounds.right) &&
           (rect.bottom % size == 0 || rect.bottom == bounds.bottom);
}

void CopyRows(std::uint8_t* to, std::size_t toPitch, const std::byte* from, std::size_t fromPitch, int rowBytes,
              int rows) {
    for (int row = 0; row < rows; ++row)
        std::memcpy(to + row * toPitch, from + row * fromPitch, rowBytes);
}

/// The rows packed tight, into the room that `packed` holds where it is large enough. The room is not cleared first,
/// as a large texture would pay for that twice.
std::vector<std::uint8_t> PackRows(const std::byte* from, std::size_t fromPitch, int rowBytes, int rows,
                                   std::vector<std::uint8_t> packed = {}) {
    packed.clear();
    if (packed.capacity() < static_cast<std::size_t>(rowBytes) * rows) {
        packed = {};
        packed.reserve(static_cast<std::size_t>(rowBytes) * rows);
        // With room for every row reserved, the inserts below never move the buffer, so the advice
        // stays with the memory that is filled.
        zel::AdviseHugePages(packed.data(), packed.capacity());
    }
    for (int row = 0; row < rows; ++row) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(from + row * fromPitch);
        packed.insert(packed.end(), first, first + rowBytes);
    }
    return packed;
}

/// Queues a texture or surface that nobody has made yet. True while the device's thread has not taken it.
template <class Object>
bool Offer(const std::shared_ptr<Object>& object) {
    const std::scoped_lock lock(g_preloadMutex);
    if (!g_preloadQueue)
        return false;
    std::atomic<Preload>& state = object->GetStorage().preload;
    Preload none = Preload::None;
    // Of several threads offering the same object at once, only one makes this change and adds it
    // to the queue.
    if (state.compare_exchange_strong(none, Preload::Queued, std::memory_order_acq_rel)) {
        g_preloadQueue->Add(object);
        return true;
    }
    // A failed exchange has put the state it found into `none`: queued, loading and ready give
    // true without a second Add, and taken gives false.
    return none != Preload::Taken;
}

}  // namespace

void SetHeldTexelsWatcher(HeldTexelsWatcher watcher) {
    g_heldTexelsWatcher = watcher;
}

void SetPreloadQueue(PreloadQueue* queue) {
    const std::scoped_lock lock(g_preloadMutex);
    g_preloadQueue = queue;
}

bool IsPreloading() {
    const std::scoped_lock lock(g_preloadMutex);
    return g_preloadQueue && g_preloadQueue->IsBusy();
}

bool OfferForPreload(const TexturePtr& texture) {
    return Offer(texture);
}

bool OfferForPreload(const DepthStencilPtr& surface) {
    return Offer(surface);
}

std::uint64_t TextureBytesInUse() {
    return g_bytesInUse;
}

int TextureCountInUse() {
    return g_countInUse;
}

Rect Surface::Bounds() const {
    return texture ? texture->Bounds(level) : Rect{};
}

TexturePtr Texture::Create(const TextureDesc& desc) {
    // The shared_ptr made here is what lets OfferForPreloadOnce find the texture's owner through
    // weak_from_this.
    return IsValid(desc) ? std::make_shared<Texture>(desc) : nullptr;
}

TexturePtr Texture::FromImage(const Image& image, bool mipmaps) {
    auto texture = Create({.width = image.width, .height = image.height, .autoMips = mipmaps});
    if (!texture || !texture->Write(texture->Bounds(), std::as_bytes(std::span(image.pixels))))
        return nullptr;
    return texture;
}

TexturePtr Texture::CreateRenderTarget(int width, int height, Format format, int levels) {
    return Create({width, height, format, Usage::RenderTarget, levels});
}

Texture::Texture(const TextureDesc& desc) : m_desc(desc), m_storage(std::make_unique<Storage>()) {
    // One level for each halving down to 1: a 300 x 200 texture has 9, with widths 300, 150, 75,
    // 37, 18, 9, 4, 2 and 1.
    const int wholeChain = std::bit_width(static_cast<unsigned>(std::max(desc.width, desc.height)));
    // Automatic mips with the default single level mean the whole chain; other requests are cut to
    // its length.
    const bool wantsWholeChain = desc.levels == 0 || (desc.autoMips && desc.levels == 1);
    m_desc.levels = wantsWholeChain ? wholeChain : std::min(desc.levels, wholeChain);
    // The level count must be settled before this: with levels still 0, Bounds() would be empty
    // and the shadow would get no bytes. The opaque cells depend on the final count too.
    if (desc.usage == Usage::Dynamic)
        m_storage->shadow.resize(BlocksOf(desc.format).Bytes(Bounds()));
    if (KeepsOpaqueCells(m_desc))
        m_storage->opaque = OpaqueCells(m_desc.width, m_desc.height);
    g_bytesInUse += BytesOf(*this);
    ++g_countInUse;
}

Texture::~Texture() {
    g_bytesInUse -= BytesOf(*this);
    --g_countInUse;
}

void Texture::MarkUnseen(bool unseen) {
    m_storage->history.isUnseen = unseen;
}

void Texture::MarkDrawnEachFrame() {
    m_storage->history.isDrawnEachFrame = true;
}

std::uint64_t Texture::WriteCount() const {
    return m_storage->writes;
}

bool Texture::IsShownOnScreen() const {
    return m_storage->history.isScreen;
}

bool Texture::IsTakenByDevice() const {
    return m_storage->preload.load(std::memory_order_acquire) == Preload::Taken;
}

Rect Texture::Bounds(int level) const {
    if (level < 0 || level >= m_desc.levels)
        return {};
    // The shorter side stops at 1: level 7 of a 256 x 64 texture is 2 x 1.
    return {0, 0, std::max(1, m_desc.width >> level), std::max(1, m_desc.height >> level)};
}

bool Texture::Write(const Rect& rect, std::span<const std::byte> texels, int pitch, int level) {
    const BlockLayout blocks = BlocksOf(m_desc.format);
    const Rect bounds = Bounds(level);
    if (rect.IsEmpty() || !bounds.Contains(rect) || !LiesOnBlocks(rect, bounds, blocks.size))
        return false;
    const int rowBytes = blocks.RowBytes(rect);
    const int rows = blocks.Rows(rect);
    if (pitch == 0)
        pitch = rowBytes;
    // The last row needs no padding after it: 4 rows of 40 bytes at a pitch of 64 take 3 * 64 + 40
    // = 232 bytes.
    if (pitch < rowBytes || texels.size() < static_cast<std::size_t>(pitch) * (rows - 1) + rowBytes)
        return false;

    if (m_desc.usage == Usage::Dynamic && level == 0) {
        const TextureLock lock = Lock(rect);
        std::uint8_t* first = lock.Row<std::uint8_t>(blocks.Count(rect.top)) + blocks.Count(rect.left) * blocks.bytes;
        CopyRows(first, lock.Pitch(), texels.data(), pitch, rowBytes, rows);
        // Lock has just forgotten the opaque cells here, as it cannot know what will be written.
        // The texels are known now, so the cells are noted again while the lock still holds the
        // mutex.
        NoteOpaqueTexels(rect, texels, pitch);
        return true;
    }

    // The rows are copied outside the mutex, which is held only to take the old room and then to
    // queue the patch.
    AddPatch(level, rect, PackRows(texels.data(), pitch, rowBytes, rows, TakeWaitingLevel(level, rect)));
    return true;
}

std::vector<std::uint8_t> Texture::TakeWaitingLevel(int level, const Rect& rect) {
    // Only a whole level, as a movie's or a camera's frames are written: a new write takes the place of the waiting
    // one anyway, and its room spares the frame fresh storage. Smaller writes, such as glyphs', keep theirs.
    if (rect != Bounds(level))
        return {};
    // Taking the waiting patch out already changes what held draws would read, so the watcher has
    // to be called before it.
    WatchHeldTexels(*m_storage);
    const std::scoped_lock lock(m_storage->mutex);
    if (auto waiting = m_storage->patches.TakeExactly(level, rect))
        return std::move(*waiting);
    return level == 0 ? std::exchange(m_storage->levelRoom, {}) : std::vector<std::uint8_t>{};
}

void Texture::KeepRoomForWholeWrites() {
    // Made and touched here, so that its pages are the calling thread's to fault in.
    std::vector<std::uint8_t> room(BlocksOf(m_desc.format).Bytes(Bounds()));
    const std::scoped_lock lock(m_storage->mutex);
    m_storage->keepsLevelRoom = true;
    // Room that is already large enough stays, and the new buffer is freed after the mutex is
    // released.
    if (m_storage->levelRoom.capacity() < room.size())
        m_storage->levelRoom = std::move(room);
}

bool Texture::Write(const Rect& rect, std::vector<std::uint8_t>&& texels, int level) {
    const BlockLayout blocks = BlocksOf(m_desc.format);
    const Rect bounds = Bounds(level);
    const bool packed = !rect.IsEmpty() && bounds.Contains(rect) && LiesOnBlocks(rect, bounds, blocks.size) &&
                        texels.size() == static_cast<std::size_t>(blocks.RowBytes(rect)) * blocks.Rows(rect);
    // Bytes beyond the packed rows are left to the copying overload, which ignores them, and it
    // also refuses bad rectangles and short data. Level 0 of a dynamic texture has to be copied
    // into its shadow in any case.
    if (!packed || (m_desc.usage == Usage::Dynamic && level == 0))
        return Write(rect, std::as_bytes(std::span(texels)), 0, level);
    AddPatch(level, rect, std::move(texels));
    return true;
}

void Texture::AddPatch(int level, const Rect& rect, std::vector<std::uint8_t>&& rows) {
    const int pitch = BlocksOf(m_desc.format).RowBytes(rect);
    WatchHeldTexels(*m_storage);
    {
        const std::scoped_lock lock(m_storage->mutex);
        const TexelPatches::Patch& patch = m_storage->patches.Add(level, rect, std::move(rows));
        // The bytes now belong to the patch, so they are read from there, under the mutex that
        // keeps it from being taken.
        if (level == 0)
            NoteOpaqueTexels(rect, std::as_bytes(std::span(patch.bytes)), pitch);
        m_storage->changed = true;
        ++m_storage->writes;
    }
    // Offered once the patch is queued and the mutex released, because the offer runs the queue's
    // code and the loader needs this same mutex to make the object.
    OfferForPreloadOnce();
}

void Texture::OfferForPreloadOnce() {
    // A cheap first look that spares later writes the global mutex; Offer decides again with its
    // exchange, so an outdated value here does no harm.
    if (m_desc.usage != Usage::Static || m_desc.filledOverTime || !IsScreenDrawing() ||
        m_storage->preload.load(std::memory_order_relaxed) != Preload::None)
        return;
    if (const TexturePtr self = weak_from_this().lock())
        OfferForPreload(self);
}

void Texture::NoteOpaqueTexels(const Rect& rect, std::span<const std::byte> texels, int pitch) {
    if (KeepsOpaqueCells(m_desc))
        m_storage->opaque.Write(rect, reinterpret_cast<const std::uint8_t*>(texels.data()), pitch);
}

bool Texture::IsOpaqueWithin(std::span<const Rect> rects) const {
    // Formats without alpha need neither the cells nor the mutex.
    if (m_desc.format == Format::X8R8G8B8 || m_desc.format == Format::R5G6B5)
        return true;
    if (!KeepsOpaqueCells(m_desc))
        return false;
    const std::scoped_lock lock(m_storage->mutex);
    // An empty list of rectangles gives true.
    return std::ranges::all_of(rects, [&](const Rect& rect) { return m_storage->opaque.AreOpaque(rect); });
}

TextureLock Texture::Lock() {
    return Lock(Bounds());
}

TextureLock Texture::Lock(const Rect& changed) {
    if (m_desc.usage != Usage::Dynamic)
        return {};
    WatchHeldTexels(*m_storage);
    std::unique_lock guard(m_storage->mutex);
    // Joined with what earlier locks left: 0..8 and then 16..24 across the same rows become 0..24,
    // gap included.
    m_storage->shadowChanged = Union(m_storage->shadowChanged, Intersection(changed, Bounds()));
    if (KeepsOpaqueCells(m_desc))
        m_storage->opaque.Forget(changed);
    m_storage->changed = true;
    ++m_storage->writes;
    // The mutex goes with the returned lock and stays held until that is destroyed. The same
    // thread must drop it before it writes to or locks this texture again, or it would wait for
    // itself.
    return {std::move(guard), m_storage->shadow, BlocksOf(m_desc.format).RowBytes(Bounds())};
}

DepthStencilPtr DepthStencil::Create(int width, int height) {
    return IsImageSize(width, height) ? std::make_shared<DepthStencil>(width, height) : nullptr;
}

DepthStencil::DepthStencil(int width, int height)
    : m_bounds{0, 0, width, height}, m_storage(std::make_unique<Storage>()) {}

// Defined here because the unique_ptr needs the complete Storage type to delete it, and the header
// only declares it.
DepthStencil::~DepthStencil() = default;

}  // namespace gfx
