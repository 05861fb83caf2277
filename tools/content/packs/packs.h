#pragma once

#include <span>
#include <string>

#include "tools/content/packs/asf.h"

/// The game's sound files. Every sound is at full volume, in the centre, and loops from its start.
namespace content {

/// A job that writes such a file depends on this folder.
inline constexpr char kPacksCode[] = "tools/content/packs";

std::string WriteS3v(const std::string& asf);
std::string WriteS3p(std::span<const Pcm> sounds);
std::string WriteWpk(std::span<const Pcm> sounds);

}  // namespace content
