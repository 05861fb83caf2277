#pragma once

// Loose picture files as textures: A8R8G8B8, one level, the picture's own size. Any thread may call. A file that is
// missing or no picture gives null, and it is the caller's to report.

#include <cstddef>
#include <span>
#include <string_view>

#include "host/gfx/types.h"

gfx::TexturePtr CreateTextureFromFile(std::string_view path);
/// Reads and decodes the file now, on a load thread, for the next `CreateTextureFromFile` of the same path, which
/// then takes it instead of reading the file on its own thread.
void ReadTextureAhead(std::string_view path);
/// Forgets what was read ahead and not taken.
void DropTexturesReadAhead();

namespace platform {

/// X8R8G8B8: the picture's transparency is ignored.
gfx::TexturePtr CreateOpaqueTextureFromFile(std::string_view path);

}  // namespace platform

gfx::TexturePtr CreateTextureFromMemory(std::span<const std::byte> file);
