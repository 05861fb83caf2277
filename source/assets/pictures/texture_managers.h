#pragma once

#include <optional>
#include <string>

#include "assets/pictures/jacket_files.h"
#include "qz2d/textures/vem_texture.h"

/// Jackets, appeal cards and chat stamps for lists and panels. Ask for a description in every frame in which the
/// picture shows and use it in that frame only: it is a thumbnail's until the file has been loaded in the background.
/// Its width and height are those at which that kind of picture is shown. Main thread only.
namespace ThreadedTextureLoader {

class CTextureResourceManager {
public:
    virtual ~CTextureResourceManager() = default;

    /// Frees pictures that are no longer asked for.
    virtual void Update() = 0;
};

class CJacketTextureResourceManager : public CTextureResourceManager {
public:
    /// A chart without a file shows that of another chart. Where there is no jacket to show, the dummy is given.
    virtual VEM_BITMAP_INFO GetJacketTexture(int musicId, int chart, assets::JacketSize size) = 0;

    VEM_BITMAP_INFO GetBigJacket(int musicId, int chart) {
        return GetJacketTexture(musicId, chart, assets::JacketSize::Big);
    }
    VEM_BITMAP_INFO GetNormalJacket(int musicId, int chart) {
        return GetJacketTexture(musicId, chart, assets::JacketSize::Normal);
    }
    VEM_BITMAP_INFO GetSmallJacket(int musicId, int chart) {
        return GetJacketTexture(musicId, chart, assets::JacketSize::Small);
    }
};

/// An unknown card shows the default one.
class CAppealCardTextureResourceManager : public CTextureResourceManager {
public:
    /// 150 x 192.
    virtual VEM_BITMAP_INFO GetCardBitmapInfo(int cardId) = 0;
    /// Loaded at once, at its own size, and the caller's to keep.
    virtual TextureAndBitmapInfo GetCardTexture(int cardId) = 0;
    /// The file that GetCardTexture reads, to read it ahead elsewhere; empty where there is none.
    virtual std::string GetCardPath(int cardId) const = 0;
};

/// An unknown stamp shows the default one.
class CChatStampTextureResourceManager : public CTextureResourceManager {
public:
    /// 200 x 200.
    virtual VEM_BITMAP_INFO GetStampBitmapInfo(std::optional<int> stamp) = 0;
    /// Loaded at once, at its own size, and the caller's to keep.
    virtual TextureAndBitmapInfo GetStampTexture(std::optional<int> stamp) = 0;
};

// Each is made on first use, while the 2D engine runs.
CJacketTextureResourceManager& GetJacketTextureManager();
CAppealCardTextureResourceManager& GetAppealCardTextureManager();
CChatStampTextureResourceManager& GetChatStampTextureManager();

/// The main loop's step for all three.
void UpdateTextureManagers();
/// For the application's end: frees their pictures and ends their worker.
void ReleaseTextureManagers();

}  // namespace ThreadedTextureLoader
