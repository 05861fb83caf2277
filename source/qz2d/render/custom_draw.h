#pragma once

#include <cstdint>

namespace QZ2D {

class CPrimitiveBase;

/// The draw objects that the engine draws itself when the player reaches them.
enum class CustomDrawType : std::uint32_t { Lines = 0, FilledBoxes = 1, TexturedQuads = 2, Callback = 5 };

/// A draw object's kind: bit 0 marks it as the game's, bits 1 to 10 hold the type and the rest a key.
inline constexpr std::uint32_t kCustomDrawMark = 1;
inline constexpr int kCustomDrawKeyShift = 11;

constexpr std::uint32_t MakeDrawKind(CustomDrawType type, std::uint32_t key = 0) {
    return key << kCustomDrawKeyShift | static_cast<std::uint32_t>(type) << 1 | kCustomDrawMark;
}

constexpr CustomDrawType TypeOfDrawKind(std::uint32_t kind) {
    return static_cast<CustomDrawType>(kind % (1u << kCustomDrawKeyShift) >> 1);
}

/// The blocks that such objects leave with the player.
struct PrimitiveBlock {
    CPrimitiveBase* primitive;
};

struct CallbackBlock {
    void (*function)(void* context, std::uint32_t kind);
    void* context;
};

}  // namespace QZ2D
