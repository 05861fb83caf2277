#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Each settings block is a file of its own, "/dev/nvram/rb_<name>.xml", that holds the block's
// bytes in one node. Main thread only.

/// Replaces the file as a whole, so that a power cut leaves either the old block or the new one, once the saves
/// queued before it are written.
bool SaveCabinetRecord(std::string_view name, std::span<const std::uint8_t> data);
/// Encodes the block here and replaces its file on a save thread of its own, in the order queued, or does nothing
/// when the file is known to hold these bytes already. A save that fails is logged as a warning, and the next one
/// writes the file whatever it holds; one that lands logs "saved <path>, crc32 <checksum>".
void QueueCabinetRecord(std::string_view name, std::span<const std::uint8_t> data);
/// Replaces another file of the storage, whole, on the same save thread: after the saves queued before it and before
/// those queued or made after it. A write that fails leaves the old file.
void QueueStorageFile(std::string_view path, std::string content);
/// Runs another save on the same save thread, in the same order: for a record that a service writes itself.
void QueueStorageSave(std::function<void()> save);
/// Waits until every queued save has been written or has failed, so that a read sees what they wrote.
void WaitForCabinetRecordSaves();
/// Writes every queued save, ends the save thread and forgets what the files hold: at shutdown, before the storage
/// goes, and whenever the files may have been changed by other means.
void FinishCabinetRecordSaves();
/// True when the stored block has exactly the size of `data`, which is otherwise left unchanged.
/// A file that is there but of no use earns a warning.
bool LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data);
/// The same for a block that has had several sizes. Gives the size that it read, or 0.
std::size_t LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data,
                              std::initializer_list<std::size_t> sizes);
/// Copies the file of a block that is damaged or out of its range aside untouched, before a save writes over it; the
/// log's words for where it lies. One that cannot be copied is not saved over until a later save can copy it.
std::string SetCabinetRecordAside(std::string_view name);

namespace gamedata {

/// Saves a block of cabinet_blocks.h, the bookkeeping, the tax or the e-money settings under its name.
template <class Block>
bool SaveCabinetBlock(const Block& block);
/// Queues the block's save, as QueueCabinetRecord does, so that the caller never waits for the storage.
template <class Block>
void QueueCabinetBlock(const Block& block);
/// Loads such a block, but for the e-money settings, and brings its fields into their ranges. On failure it is left
/// unchanged.
template <class Block>
bool LoadCabinetBlock(Block& block);

}  // namespace gamedata
