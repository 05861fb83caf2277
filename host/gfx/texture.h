#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "host/gfx/types.h"

namespace gfx {

struct Image;

enum class Usage : std::uint8_t {
    Static,        ///< Written now and then; keeps no copy in memory once it is uploaded.
    Dynamic,       ///< Keeps level 0 in memory, so that it can be locked.
    RenderTarget,  ///< A8R8G8B8 or X8R8G8B8.
};

struct TextureDesc {
    int width = 0;
    int height = 0;
    Format format = Format::A8R8G8B8;
    Usage usage = Usage::Static;
    int levels = 1;  ///< 0 for the whole chain.
    /// The lower levels follow level 0 by themselves.
    bool autoMips = false;
    /// Written a little at a time, as glyphs are, and most of it may stay empty: its storage waits for its first
    /// draw, where another static texture's is made by the device's loader once it is first written.
    bool filledOverTime = false;
    /// Drawn only blended, as a glyph texture is: nothing asks whether its texels are opaque, and its writes are not
    /// read for it.
    bool drawnBlended = false;
};

/// Level 0 of a dynamic texture, open for reading and writing until the object goes.
/// Do not draw with the texture meanwhile.
class TextureLock {
public:
    TextureLock() = default;
    TextureLock(std::unique_lock<std::mutex> guard, std::span<std::uint8_t> bytes, int pitch)
        : m_guard(std::move(guard)), m_bytes(bytes), m_pitch(pitch) {}

    explicit operator bool() const { return m_guard.owns_lock(); }
    std::span<std::uint8_t> Bytes() const { return m_bytes; }
    /// Bytes from one row to the next.
    int Pitch() const { return m_pitch; }
    template <class Texel>
    Texel* Row(int y) const {
        return reinterpret_cast<Texel*>(m_bytes.data() + static_cast<std::size_t>(y) * m_pitch);
    }

private:
    std::unique_lock<std::mutex> m_guard;
    std::span<std::uint8_t> m_bytes;
    int m_pitch = 0;
};

/// A texture or render target. Any thread may make, write and release one, without a device and
/// without waiting for the main thread: the device uploads it when it is next used.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// All texels zero. Null for a size, format or usage that cannot be had.
    static TexturePtr Create(const TextureDesc& desc);
    /// A static A8R8G8B8 texture of the image, with all mip levels on request.
    static TexturePtr FromImage(const Image& image, bool mipmaps = false);
    static TexturePtr CreateRenderTarget(int width, int height, Format format = Format::A8R8G8B8, int levels = 1);

    class Storage;
    explicit Texture(const TextureDesc& desc);
    ~Texture();

    /// With the real number of levels.
    const TextureDesc& Desc() const { return m_desc; }
    int Width() const { return m_desc.width; }
    int Height() const { return m_desc.height; }
    int LevelCount() const { return m_desc.levels; }
    Rect Bounds(int level = 0) const;

    /// Copies texels of the texture's own format into a rectangle. `pitch` is the distance of the
    /// source rows in bytes, 0 for packed rows. A compressed format takes rows of 4 x 4 blocks and
    /// a rectangle (in texels) on block borders. False, with nothing written, when the rectangle
    /// leaves the level or there are too few bytes.
    bool Write(const Rect& rect, std::span<const std::byte> texels, int pitch = 0, int level = 0);
    /// The same for packed rows, which a static texture keeps as they are: copied, a large rectangle's rows would be
    /// fresh memory that the system gives its pages in the frame that writes them.
    bool Write(const Rect& rect, std::vector<std::uint8_t>&& texels, int level = 0);

    /// For a texture that is written whole, level 0 at a time, in every frame that shows it, as a camera's is: room
    /// for such a write is made now, on the calling thread, and the room of each whole level 0 that the device sends
    /// is kept for the next, so that no frame that writes it takes fresh storage for its rows.
    void KeepRoomForWholeWrites();

    /// Opens a dynamic texture; fails for any other. Naming the part that will change keeps the
    /// next upload small; the lock still addresses the whole level.
    TextureLock Lock();
    TextureLock Lock(const Rect& changed);

    /// Whether every texel of level 0 in each rectangle is known to be opaque, so that a picture drawn from there
    /// hides what lies under it. Known only of a format without alpha, and of an A8R8G8B8 texture of one level that
    /// is no render target and not drawn only blended, from what was written into it.
    bool IsOpaqueWithin(std::span<const Rect> rects) const;

    /// Goes up whenever the texels may change: at each write or lock, from any thread, and at each draw, clear or
    /// copy of the device into the texture.
    std::uint64_t WriteCount() const;

    /// Marks a render target that nothing shows: what is drawn into it is left out, until it is
    /// first read back. A screen that rests for a frame is marked so for that frame.
    void MarkUnseen(bool unseen = true);
    /// Marks a render target that is drawn afresh in every frame that shows it, and shown only on the screens:
    /// while the screens are not drawn, what is drawn into it is left out from its first frame on, as it is for a
    /// target seen to be drawn in every frame for a while, until it is first read back.
    void MarkDrawnEachFrame();
    /// Whether a screen shows this render target. A screen drops the alpha of what it shows.
    bool IsShownOnScreen() const;
    /// Whether the device's thread has taken the texture for its own, making its object or taking the loader's: what
    /// is written after that goes up as it is next used.
    bool IsTakenByDevice() const;

    /// The device's side of the texture.
    Storage& GetStorage() { return *m_storage; }

private:
    /// A static texture's first write offers it to the device's loader, while the screens are drawn.
    void OfferForPreloadOnce();
    /// Under the storage's mutex.
    void NoteOpaqueTexels(const Rect& rect, std::span<const std::byte> texels, int pitch);
    /// Packed rows that the device sends at its next draw of the texture.
    void AddPatch(int level, const Rect& rect, std::vector<std::uint8_t>&& rows);
    /// The room of the patch of that whole level that waits for the device, taken out; none for a part of a level.
    std::vector<std::uint8_t> TakeWaitingLevel(int level, const Rect& rect);

    TextureDesc m_desc;
    std::unique_ptr<Storage> m_storage;
};

/// A 24-bit depth and 8-bit stencil surface. Any thread may make one. It keeps its contents while
/// another one is set, and serves any render target that is no larger.
class DepthStencil {
public:
    /// Null for a size that cannot be had.
    static DepthStencilPtr Create(int width, int height);

    struct Storage;
    DepthStencil(int width, int height);
    ~DepthStencil();

    Rect Bounds() const { return m_bounds; }
    Storage& GetStorage() { return *m_storage; }

private:
    Rect m_bounds;
    std::unique_ptr<Storage> m_storage;
};

/// From any thread: hands a texture that has no storage in the device yet to the device's loader, which gives it its
/// storage, with what it holds by then, on a thread of its own, ahead of the first draw. False when the device has no
/// loader, or has made the storage already.
bool OfferForPreload(const TexturePtr& texture);
/// The same for a depth and stencil surface, whose storage the device's loader takes and touches, so that the frame
/// which first draws with it finds its pages there.
bool OfferForPreload(const DepthStencilPtr& surface);
/// Whether the device's loader has textures offered to it that it has not made yet. While it gives one its storage, it
/// holds a lock of the graphics driver that the device's own draws and textures take as well.
bool IsPreloading();

/// The bytes of every texture that exists.
std::uint64_t TextureBytesInUse();
/// How many textures exist.
int TextureCountInUse();

}  // namespace gfx
