#pragma once

#include <memory>

namespace QZ2D {

/// For a function-local static that is never destroyed, so that other static objects can still give their
/// layers and textures back at exit.
template <class T, class... Arguments>
T& MakeImmortal(Arguments... arguments) {
    return *std::make_unique<T>(arguments...).release();
}

}  // namespace QZ2D
