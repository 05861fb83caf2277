#pragma once

#include <array>
#include <mutex>
#include <span>

#include "host/gfx/types.h"
#include "host/vem/callbacks.h"

/// Gives textures the small ids by which the player knows them. Any thread may use it.
class CTextureIdTable {
public:
    static constexpr int kCapacity = 1024;

    explicit CTextureIdTable(int firstId) : m_firstId(firstId) {}

    /// The id, or -1 when the table is full. Ids go round, so a stale one stays unused for long.
    int Register(gfx::TexturePtr texture);
    void Unregister(int id);
    gfx::TexturePtr Find(int id) const;
    int Count() const;

private:
    bool Covers(int id) const { return id >= m_firstId && id < m_firstId + kCapacity; }

    const int m_firstId;
    mutable std::mutex m_mutex;
    int m_cursor = 0;
    std::array<gfx::TexturePtr, kCapacity> m_slots;
};

/// The pages of packages, from id 1024.
CTextureIdTable& GetPlayerTextureTable();
/// The game's own textures, from id 2048.
CTextureIdTable& GetGameTextureTable();

/// The whole of a game texture; all zero when there is none of that id.
VEM_BITMAP_INFO GetGameTextureBitmapInfo(int id);

namespace qz2d {

/// How the pages of the packages that are read from now on are made.
enum class TextureMode { Managed = 0, Default = 1, Dynamic = 2, RenderTarget = 3 };
void SetTextureMode(TextureMode mode);

/// Hands the pictures of the layers to the device's loader, drawn or not, so that the frame that first draws one has
/// nothing to make: for layers first drawn in a frame to come, which leaves the loader the time between. A picture
/// that the device has made already, or that is filled over time, is left as it is.
void OfferLayerPictures(std::span<const vem::LayerHandle> layers);

}  // namespace qz2d

/// The player's texture callbacks.
namespace CTexture {

/// The id, or a negative value.
int create_texture(vem::TextureFormat format, int width, int height);
void delete_texture(int id);
/// A rectangle that leaves the texture is refused.
void set_texture_image(int id, vem::TextureFormat format, int x, int y, int width, int height, const void* pixels);
/// From either table; null, with a warning, when neither has it.
gfx::TexturePtr get_texture(int id);
gfx::Format D3DFormat_Cast(vem::TextureFormat format);

}  // namespace CTexture
