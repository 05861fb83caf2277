/*
 * Lists the installed drivers, lets each be open only once at a time, and keeps the callback
 * tables that drivers are given. The list holds weak pointers, so it notices a driver's release
 * without keeping it alive.
 */
#include "sound/output/asio_driver_list.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sound/base/logger.h"

namespace QZSoundLib2017 {
namespace {

constexpr std::size_t kNameSize = 128;
constexpr std::size_t kCutNameLength = 124;

// 127 characters stay whole; 128 become 124 and three dots, which is 127 again.
std::string FitName(const std::string& name) {
    return name.size() < kNameSize ? name : name.substr(0, kCutNameLength) + "...";
}

/// Not a static of a function: the tables must outlast a sound device that closes as the process ends.
std::array<audio::DriverCallbacks, AsioCallbackAllocator::kSlotCount> g_callbackTables;

}  // namespace

AsioDriverList& AsioDriverList::GetInstance() {
    static AsioDriverList list;
    // Also true for an empty list, so the first call fills it. Rereading could renumber the ids,
    // hence not while a driver is open.
    if (std::ranges::all_of(list.m_entries, [](const Entry& entry) { return entry.driver.expired(); })) {
        list.m_entries.clear();
        for (const std::string& name : audio::ListDrivers())
            list.m_entries.push_back({FitName(name)});
    }
    return list;
}

AsioDriverList::Result AsioDriverList::OpenDriver(int id, std::shared_ptr<audio::BufferDriver>& driver) {
    if (id < 0 || id >= GetCount())
        return Result::NoSuchDriver;
    if (!m_entries[id].driver.expired())
        return Result::AlreadyOpen;
    driver = audio::BufferDriver::Load(id);
    // A failed load leaves the entry expired, so it can be tried again.
    m_entries[id].driver = driver;
    return driver ? Result::Ok : Result::LoadFailed;
}

const audio::DriverCallbacks* AsioCallbackAllocator::Allocate(int slot, audio::DriverCallbacks callbacks) {
    if (slot < 0 || slot >= kSlotCount) {
        GetSoundLibLogger().Log("AsioCallbackAllocator: Index out of range.");
        return nullptr;
    }
    g_callbackTables[slot] = std::move(callbacks);
    return &g_callbackTables[slot];
}

}  // namespace QZSoundLib2017
