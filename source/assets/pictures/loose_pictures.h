#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "qz2d/textures/vem_texture.h"

// The pictures that lie as single files below "/data/graphics". Each call reads its file anew, on the calling thread.
// Unless it is said otherwise the result is never null: when the last fall-back is missing too it is a placeholder.

/// The one picture, else its numbered series, else nothing.
std::vector<VemTexturePtr> LoadSubMonitorBackgroundTextures(int backgroundId);
/// Null without a file.
VemTexturePtr LoadSystemBackgroundTexture(int backgroundId);

/// The cabinet frame of a special occasion; empty for an id that has none.
std::string_view GetSpecialQorvanFrameName(int frameId);
// An unknown frame is the standard one.
VemTexturePtr LoadQorvanFrameTexture(int frameId);
VemTexturePtr LoadQorvanFrameTextureByItem(std::optional<int> item);

// A generator's item without a picture of its own has the common one.
VemTexturePtr LoadHalGeneCrewItemTexture(int id);
VemTexturePtr LoadHalGeneStampItemTexture(int id);
VemTexturePtr LoadHalGeneBgItemTexture(int id);
VemTexturePtr LoadHalGeneSysBgItemTexture(int id);
VemTexturePtr LoadHalGeneBgmItemTexture(int id);
VemTexturePtr LoadHalGeneQorvanItemTexture(std::optional<int> id);

// These fall back to a standard picture as well.
VemTexturePtr LoadCrewIconTexture(int crewId, int costume);
VemTexturePtr LoadCrewIconTextureByName(std::string_view name);
VemTexturePtr LoadPawAdvMapTexture(std::string_view name);
