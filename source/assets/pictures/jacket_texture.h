#pragma once

#include <functional>
#include <span>

#include "assets/pictures/jacket_files.h"
#include "qz2d/binders/ul_texture.h"

using BitmapSource = std::function<VEM_BITMAP_INFO()>;

/// A clip's picture that is asked of a source on every update, until a picture is set in another way.
class CULAutoSetTexture : public CULTexture {
public:
    /// Asks it at once.
    void SetSource(BitmapSource source);

    void Update() override;
    bool SetBitmapInfo(const VEM_BITMAP_INFO& info) override;
    bool SetTextureName(std::string_view name, int package = kAnyPackage) override;

private:
    void AskSource();

    BitmapSource m_bitmapSource;
};

struct JacketReference {
    int musicId = 0;
    int chart = 0;
};

/// Shows whatever the jacket manager has of a jacket now, so that one that arrives late appears by itself.
class CULMusicJacketTexture : public CULAutoSetTexture {
public:
    void SetJacket(int musicId, int chart, JacketSize size = JacketSize::Normal);
    /// One fills the picture. Otherwise the first four form a grid, row by row, with dummies in the spare cells.
    void SetJackets(std::span<const JacketReference> jackets);
};

BitmapSource MakeJacketBitmapSource(int musicId, int chart, JacketSize size);
