#pragma once

#include <cstdint>

namespace IOUtility {

/// Coins inserted since the board started.
std::uint32_t GetCoinCount();
/// Whether that count has changed in this frame.
bool IsCoinInserted();

/// A closed blocker lets coins fall through.
void SetCoinBlocker(bool open);
/// Whether coins advance the cabinet's mechanical counter.
void SetCoinCounterEnabled(bool enabled);

}  // namespace IOUtility
