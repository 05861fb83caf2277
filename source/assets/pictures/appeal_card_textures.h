#pragma once

#include <string>

#include "assets/pictures/texture_managers.h"

// An unknown card shows the default one. Main thread only.

/// For a 150 x 192 card clip, in this frame only.
inline VEM_BITMAP_INFO GetAppealCardTextureInfo(int cardId) {
    return ThreadedTextureLoader::GetAppealCardTextureManager().GetCardBitmapInfo(cardId);
}

/// At its own size, and the caller's to keep.
inline TextureAndBitmapInfo GetAppealCardTexture(int cardId) {
    return ThreadedTextureLoader::GetAppealCardTextureManager().GetCardTexture(cardId);
}

/// The file that `GetAppealCardTexture` reads, to read it ahead; empty where there is none.
inline std::string GetAppealCardPath(int cardId) {
    return ThreadedTextureLoader::GetAppealCardTextureManager().GetCardPath(cardId);
}
