#pragma once

namespace QZ2D {

inline constexpr char kLogCategory[] = "QZ2D";

/// The engine's warning log.
void LogWarning(const char* category, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace QZ2D
