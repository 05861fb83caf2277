/*
 * Hands out jackets, appeal cards and chat stamps through three managers built on one texture
 * loader. Each manager packs its ids into a TextureKey, swapping unknown ids for a default, and
 * overrides the hooks that turn a key back into a file path and a thumbnail name. The three live
 * in one object that is made on first access, updated together and released together. An access
 * after the release makes a new set.
 */
#include "assets/pictures/texture_managers.h"

#include <cstdint>
#include <memory>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/files.h"
#include "platform/text/format.h"
#include "qz2d/engine.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/textures/dynamic_texture_loader.h"
#include "qz2d/types.h"

namespace ThreadedTextureLoader {
namespace {

constexpr int kJacketDelayMs = 300;
constexpr int kSmallPictureDelayMs = 80;
constexpr QZ2D::Size kCardSize{150, 192};
constexpr QZ2D::Size kStampSize{200, 200};

/// The service may have supplied the name.
std::string PathInFolder(const char* folder, const std::string& name) {
    // A name that could lead out of the folder gives an empty path.
    return platform::IsSafeRelativePath(name) ? FormatString("%s%s/%s.png", QZ2D::kGraphicsRoot, folder, name.c_str())
                                              : "";
}

// The loader is a protected base, so callers see only the interface. The delay is a template
// parameter, which leaves each manager default constructible.
template <class Interface, int kRequestDelayMs>
class Manager : public Interface, protected CDynamicTextureLoaderWithPreloadedThumbnails {
public:
    Manager() : CDynamicTextureLoaderWithPreloadedThumbnails(kRequestDelayMs) {}

    void Update() override { CDynamicTextureLoader::Update(); }

protected:
    /// The player draws the described part of a texture at the described size, however small a part it is.
    VEM_BITMAP_INFO GetBitmapInfoAt(TextureKey key, QZ2D::Size size) {
        // Works on a copy and changes only the size, so the texture and the part of it that is
        // shown stay as the loader described them.
        VEM_BITMAP_INFO info = GetBitmapInfo(key);
        info.width = size.width;
        info.height = size.height;
        return info;
    }
};

/// Music 0 is the dummy.
struct JacketKey {
    // Bits 0 to 15 hold the music, 16 to 23 the chart, and the size lies above. Music 1594 with
    // chart 2 gives 1594 + 2 * 65536 = 132666 in the lower 24 bits.
    static constexpr int kChartShift = 16;
    static constexpr int kSizeShift = 24;

    static JacketKey Unpack(TextureKey key) {
        return {static_cast<std::uint16_t>(key), static_cast<std::uint8_t>(key >> kChartShift),
                static_cast<assets::JacketSize>(key >> kSizeShift)};
    }
    // The music and chart are not masked, so they must fit 16 and 8 bits or they would spill into
    // the next field. Unpack has to mirror any change to this layout.
    TextureKey Pack() const {
        return musicId | chart << kChartShift | TextureKey{static_cast<std::uint8_t>(size)} << kSizeShift;
    }

    int musicId = 0;
    int chart = 0;
    assets::JacketSize size = assets::JacketSize::Big;
};

class CJacketTextureManagerImpl final : public Manager<CJacketTextureResourceManager, kJacketDelayMs> {
public:
    VEM_BITMAP_INFO GetJacketTexture(int musicId, int chart, assets::JacketSize size) override {
        return GetBitmapInfoAt(MakeJacketKey(musicId, chart, size).Pack(),
                               {assets::GetJacketSide(size), assets::GetJacketSide(size)});
    }

private:
    static JacketKey MakeJacketKey(int musicId, int chart, assets::JacketSize size) {
        if (musicId >= 1 && musicId < gamedata::kTutorialMusicId && assets::FindJacketMusic(musicId, chart, size))
            return {musicId, chart, size};
        // All requests without a jacket share one key per size, so the dummy is not loaded again
        // for each unknown music.
        return {.size = size};
    }

    std::string GetPath(TextureKey packed) const override {
        const auto [musicId, chart, size] = JacketKey::Unpack(packed);
        const MusicInfoEntry* entry =
            musicId != 0 ? gamedata::GameData<CMusicInfoGameData>().FindMusic(musicId) : nullptr;
        // For chart 2 the candidates are 2, 1, 0, then 3 and upwards, so no chart is tried twice.
        // Music 0 or a missing entry skips the loop and gets the dummy.
        for (int attempt = 0; entry && attempt < gamedata::kChartCount; ++attempt) {
            // Down from the chart to the first, then up from it.
            const int candidate = attempt <= chart ? chart - attempt : attempt;
            if (std::string path = assets::GetJacketFilePath(*entry, candidate, size); assets::FileHasContent(path))
                return path;
        }
        return assets::GetDummyJacketPath(size);
    }

    std::string GetThumbnailName(TextureKey packed) const override {
        const JacketKey key = JacketKey::Unpack(packed);
        // File names count charts from 1: music 7 with chart 2 tries "jk_0007_3_t", "jk_0007_2_t"
        // and "jk_0007_1_t". Unlike GetPath this never goes up, so a jacket found at a higher
        // chart has the dummy as its thumbnail.
        for (int chart = key.chart; chart >= 0; --chart)
            if (std::string name = FormatString("jk_%04d_%d_t", key.musicId, chart + 1); QZ2D::FindTexture(name))
                return name;
        return "jk_dummy_t";
    }
};

class CAppealCardTextureManagerImpl final : public Manager<CAppealCardTextureResourceManager, kSmallPictureDelayMs> {
public:
    VEM_BITMAP_INFO GetCardBitmapInfo(int cardId) override { return GetBitmapInfoAt(KeyOf(cardId), kCardSize); }
    TextureAndBitmapInfo GetCardTexture(int cardId) override { return GetTextureAndBitmapInfo(KeyOf(cardId)); }
    std::string GetCardPath(int cardId) const override { return GetPath(KeyOf(cardId)); }

private:
    static const AppealCardInfo* FindCard(int cardId) {
        const auto* cards = gamedata::FindGameData<CAppealCardInfoGameData>();
        // A card table that is not there counts as an unknown card, which KeyOf then replaces by
        // the default.
        return cards ? cards->FindCard(cardId) : nullptr;
    }
    static TextureKey KeyOf(int cardId) { return FindCard(cardId) ? cardId : gamedata::kDefaultAppealCardId; }

    // The card's texture name serves twice, as the thumbnail's name and as the file's name.
    std::string GetPath(TextureKey key) const override { return PathInFolder("ap_card", GetThumbnailName(key)); }

    std::string GetThumbnailName(TextureKey key) const override {
        const AppealCardInfo* card = FindCard(static_cast<int>(key));
        return card ? card->texture : "";
    }
};

class CChatStampTextureManagerImpl final : public Manager<CChatStampTextureResourceManager, kSmallPictureDelayMs> {
public:
    VEM_BITMAP_INFO GetStampBitmapInfo(StampKey stamp) override { return GetBitmapInfoAt(KeyOf(stamp), kStampSize); }
    TextureAndBitmapInfo GetStampTexture(StampKey stamp) override { return GetTextureAndBitmapInfo(KeyOf(stamp)); }

private:
    static std::optional<ChatStampInfo> FindStamp(StampKey stamp) {
        const auto* stamps = gamedata::FindGameData<ChatStampGameData>();
        return stamps ? stamps->GetStamp(stamp) : std::nullopt;
    }
    static TextureKey KeyOf(StampKey stamp) {
        // Going through 32 unsigned bits keeps a negative id from filling the upper bits of a
        // wider key. GetThumbnailName casts back to int, which restores it: -1 becomes 4294967295
        // and then -1 again.
        return static_cast<std::uint32_t>(FindStamp(stamp) ? stamp.value_or(0) : gamedata::kDefaultChatStampId);
    }

    /// A stamp's words are in the region's language where the picture has a twin in it.
    std::string GetPath(TextureKey key) const override {
        return qz2d::FindPictureTwin(PathInFolder("chat_stamp", GetThumbnailName(key)));
    }

    std::string GetThumbnailName(TextureKey key) const override {
        auto stamp = FindStamp(static_cast<int>(key));
        // The key was checked when it was made, but the table is asked afresh here, so the default
        // is tried again. If that is missing too, the name is empty.
        if (!stamp)
            stamp = FindStamp(gamedata::kDefaultChatStampId);
        return stamp ? stamp->filename : "";
    }
};

struct Managers {
    CJacketTextureManagerImpl jackets;
    CAppealCardTextureManagerImpl cards;
    CChatStampTextureManagerImpl stamps;
};

std::unique_ptr<Managers> g_managers;

Managers& GetManagers() {
    // Nothing guards this step, so the first access and the release must not run on different
    // threads at once.
    if (!g_managers)
        g_managers = std::make_unique<Managers>();
    return *g_managers;
}

}  // namespace

CJacketTextureResourceManager& GetJacketTextureManager() {
    return GetManagers().jackets;
}

CAppealCardTextureResourceManager& GetAppealCardTextureManager() {
    return GetManagers().cards;
}

CChatStampTextureResourceManager& GetChatStampTextureManager() {
    return GetManagers().stamps;
}

void UpdateTextureManagers() {
    // Goes through the getters, so an update also creates the managers if they do not exist yet.
    GetJacketTextureManager().Update();
    GetAppealCardTextureManager().Update();
    GetChatStampTextureManager().Update();
}

void ReleaseTextureManagers() {
    // Ends the life of all three, so a reference from one of the getters must not be kept across
    // this call.
    g_managers.reset();
}

}  // namespace ThreadedTextureLoader
