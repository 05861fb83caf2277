#pragma once

#include <span>
#include <string>
#include <string_view>

namespace content {

struct ZipEntry {
    std::string name;
    std::string_view bytes;
};

/// An archive that the game can mount as an image. Equal entries give equal bytes.
std::string WriteZip(std::span<const ZipEntry> entries);

}  // namespace content
