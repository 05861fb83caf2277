#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/audio/buffer_driver.h"
#include "sound/base/interface_class.h"

namespace QZSoundLib2017 {

/// The installed drivers, each of which can be open once. A driver's id is its place in the list.
/// For the thread that opens and closes the sound device.
class AsioDriverList final : IUncopyable {
public:
    enum class Result { Ok = 0, LoadFailed = -1, AlreadyOpen = -5002, NoSuchDriver = -5003 };

    /// The list is read anew whenever no driver is open.
    static AsioDriverList& GetInstance();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    /// A name of 128 characters or more is cut, and ends in dots.
    const std::string& GetName(int id) const { return m_entries.at(id).name; }

    /// The driver is open for as long as `driver` holds it.
    Result OpenDriver(int id, std::shared_ptr<audio::BufferDriver>& driver);

private:
    struct Entry {
        std::string name;
        std::weak_ptr<audio::BufferDriver> driver;
    };

    std::vector<Entry> m_entries;
};

/// The callback tables of the drivers, which must stay where they are while a driver has buffers.
class AsioCallbackAllocator {
public:
    static constexpr int kSlotCount = 16;

    /// Redirects the table of a slot; null when there is no such slot.
    static const audio::DriverCallbacks* Allocate(int slot, audio::DriverCallbacks callbacks);
};

}  // namespace QZSoundLib2017
