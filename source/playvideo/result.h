#pragma once

#include <cstdint>

namespace Video {

/// What video calls answer: negative for a failure.
using Result = std::int32_t;

inline constexpr Result kOk = 0;
inline constexpr Result kErrorPointer = static_cast<Result>(0x80004003);
inline constexpr Result kErrorFail = static_cast<Result>(0x80004005);
inline constexpr Result kErrorUnexpected = static_cast<Result>(0x8000FFFF);
inline constexpr Result kErrorTimeOut = static_cast<Result>(0x80070102);
inline constexpr Result kErrorNoMoreTypes = static_cast<Result>(0xC00D36B9);

}  // namespace Video
