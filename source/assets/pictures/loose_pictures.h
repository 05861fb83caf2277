#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/textures/vem_texture.h"

// The pictures that lie as single files below "/data/graphics". Each call reads its file anew, on the calling thread,
// but for a crew icon that is still held.
// Unless it is said otherwise the result is never null: when the last fall-back is missing too it is a placeholder.

/// The one picture, else its numbered series, else nothing.
std::vector<qz2d::VemTexturePtr> LoadSubMonitorBackgroundTextures(int backgroundId);
/// Null without a file.
qz2d::VemTexturePtr LoadSystemBackgroundTexture(int backgroundId);

/// The cabinet frame of a special occasion; empty for an id that has none.
std::string_view GetSpecialQorvanFrameName(int frameId);
// An unknown frame is the standard one.
qz2d::VemTexturePtr LoadQorvanFrameTexture(int frameId);
qz2d::VemTexturePtr LoadQorvanFrameTextureByItem(std::optional<int> item);
/// The file that the frame of an item is read from, to read it ahead elsewhere.
std::string GetQorvanFramePathByItem(std::optional<int> item);

// A generator's item without a picture of its own has the common one.
qz2d::VemTexturePtr LoadHalGeneCrewItemTexture(int id);
qz2d::VemTexturePtr LoadHalGeneStampItemTexture(int id);
qz2d::VemTexturePtr LoadHalGeneBgItemTexture(int id);
qz2d::VemTexturePtr LoadHalGeneSysBgItemTexture(int id);
qz2d::VemTexturePtr LoadHalGeneBgmItemTexture(int id);
qz2d::VemTexturePtr LoadHalGeneQorvanItemTexture(std::optional<int> id);
/// The file that an item's picture is read from unless it falls back to the common one, by the kind that its loader
/// names ("crew", "stamp", "bg", "sysbg", "bgm", "qorvan"), to read it ahead elsewhere.
std::string GetHalGeneItemPath(std::string_view kind, int id);
/// The common picture itself, for an item of a type that has no pictures of its own.
qz2d::VemTexturePtr LoadHalGeneCommonItemTexture();

// These fall back to a standard picture as well. A crew icon that something still holds is shared, not read again.
qz2d::VemTexturePtr LoadCrewIconTexture(int crewId, int costume);
qz2d::VemTexturePtr LoadCrewIconTextureByName(std::string_view name);
/// Read now, on a load thread, for the next load of the same icon; nothing while it is held.
void ReadCrewIconAhead(int crewId, int costume);
void ReadCrewIconAheadByName(std::string_view name);
/// The file that the icon is read from, to read it ahead elsewhere; empty for a name that falls back at once.
std::string GetCrewIconPath(int crewId, int costume);
std::string GetCrewIconPathByName(std::string_view name);
qz2d::VemTexturePtr LoadPawAdvMapTexture(std::string_view name);
