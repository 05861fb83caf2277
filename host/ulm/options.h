#pragma once

#include <array>
#include <cstdint>
#include <functional>

// The prices that the credit and the e-money service charge. Each call gives 0 on success.

/// Byte 0 is free play, byte 59 the coin-rate code; the others are the credits of each play type.
using CreditOptionRecord = std::array<std::uint8_t, 64>;
/// Three option bytes, then from offset 4 a little-endian 16-bit price per item, beginning with item 1.
using VirtualCoinOptionRecord = std::array<std::uint8_t, 128>;

/// Fails while the service has never been given options.
int ulm_credit_get_option_blocking(CreditOptionRecord& record);
int ulm_credit_update_option_blocking(const CreditOptionRecord& record);
/// How often the credit options have been written since the start, so that a reader may keep what it read until
/// they change.
std::uint32_t ulm_credit_option_writes();
/// All zeros while it has never been given options, or when its store has lost them; fails when the store cannot be
/// read.
int ulm_orbcoin_get_option(VirtualCoinOptionRecord& record);
int ulm_orbcoin_set_option(const VirtualCoinOptionRecord& record);

/// The same writes, made by the call given back on a thread of the caller's, such as a save thread that keeps them in
/// order with its other saves; each gives what the write gave. The record is taken now, and from now until the call
/// has run, or has been dropped unrun, every read and every other write of either service's options on any thread
/// waits for it, so that none reads what it replaces nor is overtaken by it.
std::function<int()> ulm_credit_update_option_later(const CreditOptionRecord& record);
std::function<int()> ulm_orbcoin_set_option_later(const VirtualCoinOptionRecord& record);
