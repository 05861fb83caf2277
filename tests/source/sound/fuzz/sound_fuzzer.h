#pragma once

#include <cstddef>
#include <span>

/// Reads any bytes as a sound file and starts what it holds; gives the number of voices. The device must be open.
std::size_t ExerciseSoundFile(std::span<const std::byte> file);
