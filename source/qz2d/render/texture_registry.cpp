/*
 * Creates, fills, finds and frees textures for a player that knows them by integer ids.
 * create_texture takes the device format from kFormats and the usage from the current mode, then
 * enters the texture in the player's table. set_texture_image finds it there and converts the
 * caller's pixels through the same list of formats before writing them. Lookups for drawing try
 * the game's table and then the player's, which works because their id ranges do not overlap. Each
 * table guards its slots with its own mutex.
 */
#include "qz2d/render/texture_registry.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "host/gfx/texture.h"
#include "host/vem/vem.h"
#include "host/zel/missing.h"
#include "qz2d/immortal.h"
#include "qz2d/log.h"
#include "qz2d/render/player_callbacks.h"

using QZ2D::LogWarning;
using vem::TextureFormat;
using VEMUTILS::kLogCategory;

namespace {

constexpr int kFirstPlayerId = 1024;
// Starts where the player's ids end: 1024 + kCapacity = 2048. With a larger capacity one id could
// belong to both tables, and FindQuietly would return the game's texture for it.
constexpr int kFirstGameId = 2048;
constexpr int kBlockSide = 4;

std::atomic<qz2d::TextureMode> g_textureMode = qz2d::TextureMode::Default;

using Byte = std::uint8_t;

struct FormatRow {
    TextureFormat format;
    gfx::Format deviceFormat;
    int givenBytes;   ///< Per pixel or block as the caller has them; 0 when it cannot be written.
    int storedBytes;  ///< The same in the texture.
    void (*convert)(const Byte* given, Byte* stored) = nullptr;
};

// Blue, green, red, alpha is the byte order of A8R8G8B8 in little-endian memory, which is why Bgra
// needs no conversion.
constexpr void Store(Byte* stored, Byte alpha, Byte red, Byte green, Byte blue) {
    stored[0] = blue;
    stored[1] = green;
    stored[2] = red;
    stored[3] = alpha;
}

// Keeps the high four bits of each: alpha 0xC7 and luminance 0x5A pack to 0xC5.
constexpr Byte Pack44(Byte alpha, Byte luminance) {
    return (alpha & 0xF0) | luminance >> 4;
}

// Several caller formats share a device format, so a texture created as Rgb also takes writes in
// Rgba, Argb or Bgra. A format with zero sizes can be created but not written. Without a convert
// function the bytes pass through unchanged, so both sizes must then be equal.
constexpr FormatRow kFormats[] = {
    {TextureFormat::Alpha, gfx::Format::A8, 1, 1},
    {TextureFormat::Rgb565, gfx::Format::R5G6B5, 0, 0},
    {TextureFormat::Rgb, gfx::Format::A8R8G8B8, 3, 4,
     [](const Byte* p, Byte* to) { Store(to, 0xFF, p[0], p[1], p[2]); }},
    {TextureFormat::Rgba, gfx::Format::A8R8G8B8, 4, 4,
     [](const Byte* p, Byte* to) { Store(to, p[3], p[0], p[1], p[2]); }},
    {TextureFormat::Argb1555, gfx::Format::A1R5G5B5, 0, 0},
    {TextureFormat::Argb, gfx::Format::A8R8G8B8, 4, 4,
     [](const Byte* p, Byte* to) { Store(to, p[0], p[1], p[2], p[3]); }},
    {TextureFormat::Dxt1, gfx::Format::Dxt1, 8, 8},
    {TextureFormat::Dxt5, gfx::Format::Dxt5, 16, 16},
    {TextureFormat::LuminanceAlpha, gfx::Format::A4L4, 2, 1, [](const Byte* p, Byte* to) { *to = Pack44(p[1], p[0]); }},
    {TextureFormat::AlphaLuminance, gfx::Format::A4L4, 2, 1, [](const Byte* p, Byte* to) { *to = Pack44(p[0], p[1]); }},
    {TextureFormat::Argb4444, gfx::Format::A4R4G4B4, 2, 2},
    {TextureFormat::Bgra, gfx::Format::A8R8G8B8, 4, 4},
};

const FormatRow* FindFormat(TextureFormat format) {
    const auto found = std::ranges::find(kFormats, format, &FormatRow::format);
    return found == std::end(kFormats) ? nullptr : found;
}

void LogUnsupported(const char* operation, TextureFormat format) {
    LogWarning(kLogCategory, "%s サポートされていないテクスチャフォーマットです。 format = %d", operation,
               static_cast<int>(format));
}

// Managed and Default both come out as Static.
gfx::Usage UsageOf(qz2d::TextureMode mode) {
    if (mode == qz2d::TextureMode::Dynamic)
        return gfx::Usage::Dynamic;
    return mode == qz2d::TextureMode::RenderTarget ? gfx::Usage::RenderTarget : gfx::Usage::Static;
}

// The caller's rows must be tightly packed, since no pitch is taken.
bool WriteRect(gfx::Texture& texture, const FormatRow& row, const vem::Rect& area, const Byte* pixels) {
    // Subtracting the offset from the texture's size, once it is known not to be negative, avoids
    // the overflow that x + width could cause. In a texture 64 wide, x = 60 leaves room for 4, so
    // a width of 5 is refused.
    if (area.x < 0 || area.y < 0 || area.width < 0 || area.height < 0 || area.width > texture.Width() - area.x ||
        area.height > texture.Height() - area.y || row.deviceFormat != texture.Desc().format || !pixels)
        return false;
    const bool compressed = row.deviceFormat == gfx::Format::Dxt1 || row.deviceFormat == gfx::Format::Dxt5;
    const int side = compressed ? kBlockSide : 1;
    // Counts in pixels, or in blocks of 4 by 4 for the Dxt formats: a 64 by 32 area of Dxt1 is 16
    // by 8 blocks, which is 128 entries of 8 bytes.
    const int left = area.x / side, top = area.y / side, columns = area.width / side, rows = area.height / side;
    const std::size_t count = static_cast<std::size_t>(columns) * rows;

    std::vector<Byte> converted(row.convert ? count * row.storedBytes : 0);
    for (std::size_t i = 0; row.convert && i < count; ++i)
        row.convert(pixels + i * row.givenBytes, &converted[i * row.storedBytes]);
    const std::span stored(row.convert ? converted.data() : pixels, count * row.storedBytes);
    // An empty area succeeds without a write.
    return count == 0 || texture.Write({left * side, top * side, (left + columns) * side, (top + rows) * side},
                                       std::as_bytes(stored));
}

}  // namespace

int CTextureIdTable::Register(gfx::TexturePtr texture) {
    const std::scoped_lock lock(m_mutex);
    // A null texture skips the loop and gets -1, as a full table does.
    for (int i = 0; texture && i < kCapacity; ++i) {
        const int slot = (m_cursor + i) % kCapacity;
        if (m_slots[slot])
            continue;
        m_slots[slot] = std::move(texture);
        // The search resumes after the slot just filled, which delays reuse: if the player's id
        // 1024 is freed at once, the next id is still 1025, and 1024 comes up again only after the
        // cursor has passed 2047.
        m_cursor = (slot + 1) % kCapacity;
        return m_firstId + slot;
    }
    return -1;
}

void CTextureIdTable::Unregister(int id) {
    const std::scoped_lock lock(m_mutex);
    if (Covers(id))
        m_slots[id - m_firstId] = nullptr;
}

gfx::TexturePtr CTextureIdTable::Find(int id) const {
    // Needs no lock, as it reads only the constant first id.
    if (!Covers(id))
        return nullptr;
    const std::scoped_lock lock(m_mutex);
    return m_slots[id - m_firstId];
}

int CTextureIdTable::Count() const {
    const std::scoped_lock lock(m_mutex);
    return kCapacity - static_cast<int>(std::ranges::count(m_slots, nullptr));
}

CTextureIdTable& GetPlayerTextureTable() {
    static auto& table = QZ2D::MakeImmortal<CTextureIdTable>(kFirstPlayerId);
    return table;
}

CTextureIdTable& GetGameTextureTable() {
    static auto& table = QZ2D::MakeImmortal<CTextureIdTable>(kFirstGameId);
    return table;
}

VEM_BITMAP_INFO GetGameTextureBitmapInfo(int id) {
    const gfx::TexturePtr texture = GetGameTextureTable().Find(id);
    if (!texture)
        return {};
    return {.id = id, .width = texture->Width(), .height = texture->Height(), .uRight = 1, .vBottom = 1};
}

namespace qz2d {

void SetTextureMode(TextureMode mode) {
    g_textureMode = mode;
}

}  // namespace qz2d

namespace {

gfx::TexturePtr FindQuietly(int id) {
    gfx::TexturePtr texture = GetGameTextureTable().Find(id);
    return texture ? texture : GetPlayerTextureTable().Find(id);
}

gfx::TexturePtr FindTexture(int id) {
    gfx::TexturePtr texture = FindQuietly(id);
    if (!texture)
        LogWarning("CTexture", "no such texture: id %d", id);
    return texture;
}

}  // namespace

void qz2d::OfferLayerPictures(std::span<const vem::LayerHandle> layers) {
    std::vector<std::int32_t> ids;
    vem_layer_list_textures_of(layers, ids);
    for (const std::int32_t id : ids) {
        // An id that neither table holds is passed over without a warning, as nothing is being
        // drawn yet.
        const gfx::TexturePtr texture = FindQuietly(id);
        if (texture && texture->Desc().usage == gfx::Usage::Static && !texture->Desc().filledOverTime)
            gfx::OfferForPreload(texture);
    }
}

// Unknown is the failure value that create_texture tests for, so no row of kFormats may map to it.
gfx::Format CTexture::D3DFormat_Cast(TextureFormat format) {
    const FormatRow* row = FindFormat(format);
    if (!row)
        LogUnsupported("CTexture::D3DFormat_Cast", format);
    return row ? row->deviceFormat : gfx::Format::Unknown;
}

int CTexture::create_texture(TextureFormat format, int width, int height) {
    const gfx::Format deviceFormat = D3DFormat_Cast(format);
    if (deviceFormat == gfx::Format::Unknown) {
        LogUnsupported("CTexture::create_texture", format);
        return -1;
    }
    gfx::TexturePtr texture = gfx::Texture::Create({width, height, deviceFormat, UsageOf(g_textureMode)});
    if (!texture) {
        LogWarning(kLogCategory, "CTexture::create_texture テクスチャの作成に失敗しました。");
        return -1;
    }
    // When the table is full, the pointer moved into Register is dropped there and the player gets
    // -1.
    const int id = GetPlayerTextureTable().Register(std::move(texture));
    if (id < 0)
        LogWarning(kLogCategory, "CTexture::create_texture テクスチャの登録に失敗しました。");
    return id;
}

// The lookup covers both tables but the removal only the player's: a game id such as 2048 may be
// found, yet Unregister ignores it as out of range.
void CTexture::delete_texture(int id) {
    if (FindTexture(id))
        GetPlayerTextureTable().Unregister(id);
}

void CTexture::set_texture_image(int id, TextureFormat format, int x, int y, int width, int height,
                                 const void* pixels) {
    // Looks in the player's table alone, so the game's textures cannot be written through this
    // callback.
    const gfx::TexturePtr texture = GetPlayerTextureTable().Find(id);
    const FormatRow* row = FindFormat(format);
    if (!texture)
        LogWarning(kLogCategory, "CTexture::set_texture_image テクスチャの取得に失敗。");
    else if (!row || row->givenBytes == 0)
        LogUnsupported("CTexture::set_texture_image", format);
    else if (!WriteRect(*texture, *row, {x, y, width, height}, static_cast<const Byte*>(pixels)))
        LogWarning(kLogCategory, "CTexture::set_texture_image %d x %d at (%d, %d) does not fit texture %d", width,
                   height, x, y, id);
}

gfx::TexturePtr CTexture::get_texture(int id) {
    gfx::TexturePtr texture = FindTexture(id);
    // Only draws ask for one, so a texture that is gone is a picture that the screen lacks.
    if (!texture)
        zel::ReportMissing("picture", "texture id " + std::to_string(id));
    return texture;
}
