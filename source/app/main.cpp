#include <cstdint>

// Only the game's shared library has this file. Its other exports are in entry_points.cpp.
extern "C" {

/// Asks the graphics driver for the discrete processor.
std::uint32_t NvOptimusEnablementCuda = 1;
}
