#include "host/gfx/gl/uploader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "host/gfx/formats.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/kept_fences.h"
#include "host/gfx/gl/vertex_stream.h"
#include "host/gfx/state.h"

namespace gfx::gl {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Swizzle = std::array<GLint, 4>;

/// No sampler reads this unit, so textures can be edited on it without disturbing the state.
constexpr GLenum kEditingUnit = GL_TEXTURE0 + kSamplerCount;

struct GlFormat {
    Format format;
    GLenum internal;
    GLenum layout;
    GLenum type;
    Swizzle swizzle = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

constexpr GlFormat kFormats[] = {
    // Unsized, so that the driver may keep our byte order and upload by plain copy. X8R8G8B8 lies as
    // A8R8G8B8 does, its fourth byte held at opaque: a software rasteriser takes its fast path for
    // plain 2D draws only into and from that layout.
    {Format::A8R8G8B8, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {Format::X8R8G8B8, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {Format::R5G6B5, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {Format::A1R5G5B5, GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {Format::A4R4G4B4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {Format::A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},
    {Format::A4L4, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}},
    {Format::Dxt1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT},
    {Format::Dxt5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
};

/// The most texels' bytes that one call sends, so that the device's thread never waits long for the loader's turn.
constexpr std::size_t kBandBytes = std::size_t{256} << 10;

constexpr std::size_t kAlphaByte = 3;
constexpr std::uint8_t kOpaque = 0xFF;
constexpr std::size_t kDepthStencilTexelBytes = 4;

void MakeOpaque(std::span<std::uint8_t> texels) {
    for (std::size_t at = kAlphaByte; at < texels.size(); at += sizeof(Color))
        texels[at] = kOpaque;
}

std::vector<std::uint8_t> WithOpaqueAlpha(Bytes texels) {
    std::vector<std::uint8_t> opaque(texels.begin(), texels.end());
    MakeOpaque(opaque);
    return opaque;
}

/// OpenGL has no A4L4: each nibble becomes a byte, luminance first.
std::vector<std::uint8_t> WidenNibbles(Bytes texels) {
    constexpr int kNibbleToByte = 0x11;
    std::vector<std::uint8_t> wide;
    wide.reserve(texels.size() * 2);
    for (const std::uint8_t texel : texels) {
        wide.push_back(static_cast<std::uint8_t>((texel & 0xF) * kNibbleToByte));
        wide.push_back(static_cast<std::uint8_t>((texel >> 4) * kNibbleToByte));
    }
    return wide;
}

/// Sends packed rows to the texture that is bound for editing.
class TexelWriter {
public:
    explicit TexelWriter(Format format) : m_format(*std::ranges::find(kFormats, format, &GlFormat::format)) {}

    void Describe(int levels) const {
        const DriverTurn driver;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, m_format.swizzle.data());
    }

    void Define(int level, const Rect& bounds, Bytes texels) { DefineAsIs(level, bounds, Converted(texels)); }
    /// Of texels taken out of the texture's patches, which are converted where they lie where that is all they need.
    void DefineTaken(int level, const Rect& bounds, std::vector<std::uint8_t>& texels) {
        DefineAsIs(level, bounds, ConvertedInPlace(texels));
    }

    void Replace(int level, const Rect& rect, Bytes texels) { ReplaceAsIs(level, rect, Converted(texels)); }
    void ReplaceTaken(int level, const Rect& rect, std::vector<std::uint8_t>& texels) {
        ReplaceAsIs(level, rect, ConvertedInPlace(texels));
    }

private:
    bool IsCompressed() const { return BlocksOf(m_format.format).IsCompressed(); }

    void DefineAsIs(int level, const Rect& bounds, Bytes texels) {
        if (IsCompressed()) {
            const DriverTurn driver;
            glCompressedTexImage2D(GL_TEXTURE_2D, level, m_format.internal, bounds.right, bounds.bottom, 0,
                                   static_cast<GLsizei>(texels.size()), texels.data());
            return;
        }
        // A large level is given its storage first and its texels band by band.
        const bool inBands = texels.size() > kBandBytes;
        {
            const DriverTurn driver;
            glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(m_format.internal), bounds.right, bounds.bottom, 0,
                         m_format.layout, m_format.type, inBands ? nullptr : texels.data());
        }
        if (inBands)
            SendBands(level, bounds, texels);
    }

    void ReplaceAsIs(int level, const Rect& rect, Bytes texels) {
        if (IsCompressed()) {
            const DriverTurn driver;
            glCompressedTexSubImage2D(GL_TEXTURE_2D, level, rect.left, rect.top, rect.Width(), rect.Height(),
                                      m_format.internal, static_cast<GLsizei>(texels.size()), texels.data());
            return;
        }
        SendBands(level, rect, texels);
    }

    /// Packed rows, at most a band's bytes of them in each turn.
    void SendBands(int level, const Rect& rect, Bytes texels) const {
        if (rect.IsEmpty())
            return;
        const std::size_t rowBytes = texels.size() / static_cast<std::size_t>(rect.Height());
        const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
        for (int top = rect.top; top < rect.bottom; top += bandRows) {
            const int rows = std::min(bandRows, rect.bottom - top);
            const DriverTurn driver;
            glTexSubImage2D(GL_TEXTURE_2D, level, rect.left, top, rect.Width(), rows, m_format.layout, m_format.type,
                            texels.subspan(static_cast<std::size_t>(top - rect.top) * rowBytes).data());
        }
    }

    Bytes Converted(Bytes texels) {
        if (m_format.format == Format::A4L4)
            m_converted = WidenNibbles(texels);
        else if (HoldsAlphaAtOne(m_format.format))
            m_converted = WithOpaqueAlpha(texels);
        else
            return texels;
        return m_converted;
    }

    Bytes ConvertedInPlace(std::vector<std::uint8_t>& texels) {
        if (m_format.format == Format::A4L4 || !HoldsAlphaAtOne(m_format.format))
            return Converted(texels);
        // A camera's or a movie's frame is megabytes: a copy would be as many of fresh storage in the frame.
        MakeOpaque(texels);
        return texels;
    }

    const GlFormat& m_format;
    std::vector<std::uint8_t> m_converted;
};

std::size_t LevelBytes(const Texture& texture) {
    std::size_t bytes = 0;
    for (int level = 0; level < texture.LevelCount(); ++level)
        bytes += BlocksOf(texture.Desc().format).Bytes(texture.Bounds(level));
    return bytes;
}

/// Keeps the room of a whole level that was sent, for a texture that asks for it.
void KeepLevelRoom(Texture::Storage& storage, int level, std::vector<std::uint8_t>&& room) {
    if (level == 0 && storage.keepsLevelRoom && room.capacity() > storage.levelRoom.capacity())
        storage.levelRoom = std::move(room);
}

/// Gives every level its first contents: the shadow, a patch that covers it, or zeros, of which there are enough for
/// level 0.
void DefineLevels(Texture& texture, TexelWriter& writer, Bytes zeros) {
    Texture::Storage& storage = texture.GetStorage();
    writer.Describe(texture.LevelCount());
    for (int level = 0; level < texture.LevelCount(); ++level) {
        const Rect bounds = texture.Bounds(level);
        if (level == 0 && !storage.shadow.empty()) {
            writer.Define(level, bounds, storage.shadow);
            storage.shadowChanged = {};
        } else if (auto whole = storage.patches.TakeExactly(level, bounds)) {
            writer.DefineTaken(level, bounds, *whole);
            KeepLevelRoom(storage, level, std::move(*whole));
        } else {
            writer.Define(level, bounds, zeros.first(BlocksOf(texture.Desc().format).Bytes(bounds)));
        }
    }
}

/// Whole rows are sent, since those lie packed in the shadow.
void SendShadowRows(Texture& texture, TexelWriter& writer) {
    Texture::Storage& storage = texture.GetStorage();
    const Rect changed = std::exchange(storage.shadowChanged, {});
    if (changed.IsEmpty())
        return;
    const BlockLayout blocks = BlocksOf(texture.Desc().format);
    const Rect rows = {0, changed.top - changed.top % blocks.size, texture.Width(),
                       std::min(blocks.Count(changed.bottom) * blocks.size, texture.Height())};
    const std::size_t above = blocks.Bytes({0, 0, rows.right, rows.top});
    writer.Replace(0, rows, Bytes(storage.shadow).subspan(above, blocks.Bytes(rows)));
}

}  // namespace

std::span<const std::uint8_t> ZeroBlock::First(std::size_t bytes) {
    if (bytes > m_bytes) {
        m_block.reset(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
        if (!m_block) {
            m_bytes = 0;
            throw std::bad_alloc();
        }
        m_bytes = bytes;
    }
    return {m_block.get(), bytes};
}

void MakeDepthStencilStorage(DepthStencil& surface) {
    DepthStencil::Storage& storage = surface.GetStorage();
    storage.uniformDepth.reset();
    storage.uniformStencil.reset();
    const DriverTurn driver;
    glBindRenderbuffer(GL_RENDERBUFFER, storage.object.Name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, surface.Bounds().right, surface.Bounds().bottom);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    storage.object.SetBytes(static_cast<std::size_t>(surface.Bounds().right) * surface.Bounds().bottom *
                            kDepthStencilTexelBytes);
}

void SendWrittenTexels(Texture& texture, bool isNew, ZeroBlock& zeros) {
    Texture::Storage& storage = texture.GetStorage();
    TexelWriter writer(texture.Desc().format);
    if (isNew) {
        DefineLevels(texture, writer, zeros.First(BlocksOf(texture.Desc().format).Bytes(texture.Bounds(0))));
        storage.object.SetBytes(LevelBytes(texture));
    }
    SendShadowRows(texture, writer);
    for (auto& patch : storage.patches.TakeAll()) {
        writer.ReplaceTaken(patch.level, patch.rect, patch.bytes);
        if (patch.rect == texture.Bounds(patch.level))
            KeepLevelRoom(storage, patch.level, std::move(patch.bytes));
    }

    {
        const DriverTurn driver;
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    storage.changed = false;
    storage.mipsAreStale = texture.Desc().autoMips;
}

Uploader::Uploader(VertexStream& stream) : m_stream(stream) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Taken when the device starts, and kept, so that the frame which first uses a target has nothing to make.
    m_zeros.First(kZeroBytes);
}

Uploader::~Uploader() {
    DeleteReleased();
}

unsigned Uploader::Prepare(DepthStencil& surface) {
    TakeFromLoader(surface);
    DepthStencil::Storage& storage = surface.GetStorage();
    if (!storage.object.BelongsTo(*m_released)) {
        storage.object.Create(ObjectKind::Renderbuffer, m_released);
        MakeDepthStencilStorage(surface);
    }
    return storage.object.Name();
}

void Uploader::DeleteSomeReleased() {
    if (m_framesPutOff >= kMostFramesPutOff) {
        m_released->DeleteOldest(kReleasedBytesPerFrame);
        m_framesPutOff = 0;
    } else if (m_released->DeleteOldestWithoutWaiting(kReleasedBytesPerFrame)) {
        m_framesPutOff = 0;
    } else {
        ++m_framesPutOff;
    }
}

void Uploader::GenerateMips(Texture& texture) {
    Prepare(texture);
    BindForEditing(texture);
    m_stream.EndScene();
    const DriverTurn driver;
    GenerateLevelsKept(m_stream.Kept(), texture.LevelCount());
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.GetStorage().mipsAreStale = false;
    texture.GetStorage().drawnInRound = m_stream.Round();
}

void Uploader::TakeFromLoader(std::atomic<Preload>& preload, std::mutex& mutex) {
    Preload state = preload.load(std::memory_order_acquire);
    while (state != Preload::Taken) {
        if (state == Preload::Loading) {
            // The loader holds the mutex until the object is made.
            const std::scoped_lock lock(mutex);
            state = preload.load(std::memory_order_acquire);
        } else if (preload.compare_exchange_weak(state, Preload::Taken, std::memory_order_acq_rel)) {
            return;
        }
    }
}

void Uploader::Upload(Texture& texture) {
    Texture::Storage& storage = texture.GetStorage();
    const std::scoped_lock lock(storage.mutex);
    const bool isNew = !storage.object.BelongsTo(*m_released);
    if (isNew) {
        DeleteReleased();
        storage.object.Create(ObjectKind::Texture, m_released);
    }
    BindForEditing(texture);
    if (!isNew)
        CutBeforeRewrite();
    SendWrittenTexels(texture, isNew, m_zeros);
}

void Uploader::CutBeforeRewrite() {
    // A software rasteriser cuts the draws that it is gathering where a texture that it may still be reading is
    // written, but only while it is still reading it, and it may paint a tile by a faster path with other rounding
    // when the tile's draws fall on one side of the cut. Cutting always makes the pictures the same on every run.
    m_stream.EndScene();
}

void Uploader::BindForEditing(Texture& texture) {
    m_stream.Flush();
    const DriverTurn driver;
    glActiveTexture(kEditingUnit);
    glBindTexture(GL_TEXTURE_2D, texture.GetStorage().object.Name());
}

}  // namespace gfx::gl
