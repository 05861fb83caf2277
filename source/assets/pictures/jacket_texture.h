#pragma once

#include <functional>
#include <span>

#include "assets/pictures/jacket_files.h"
#include "qz2d/binders/ul_texture.h"

namespace assets {

using BitmapSource = std::function<VEM_BITMAP_INFO()>;

}  // namespace assets

/// A clip's picture that is asked of a source on every update, until a picture is set in another way.
class CULAutoSetTexture : public CULTexture {
public:
    /// Asks it at once.
    void SetSource(assets::BitmapSource source);

    void Update() override;
    bool SetBitmapInfo(const VEM_BITMAP_INFO& info) override;
    bool SetTextureName(std::string_view name, int package = kAnyPackage) override;

private:
    void AskSource();

    assets::BitmapSource m_bitmapSource;
};

namespace assets {

struct JacketReference {
    int musicId = 0;
    int chart = 0;
};

}  // namespace assets

/// Shows whatever the jacket manager has of a jacket now, so that one that arrives late appears by itself.
class CULMusicJacketTexture : public CULAutoSetTexture {
public:
    void SetJacket(int musicId, int chart, assets::JacketSize size = assets::JacketSize::Normal);
    /// One fills the picture. Otherwise the first four form a grid, row by row, with dummies in the spare cells.
    void SetJackets(std::span<const assets::JacketReference> jackets);
};

assets::BitmapSource MakeJacketBitmapSource(int musicId, int chart, assets::JacketSize size);
