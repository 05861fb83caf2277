#include "gamedata/settings/cabinet_record.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "platform/files.h"
#include "platform/property.h"
#include "platform/worker_pool.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using SaveThread = ZelX::Threading::ZelBackgroundWorkerThreadPool;

constexpr const char* kCategory = "SaveCabinetRecord";

std::string FilePath(std::string_view name) {
    return "/dev/nvram/rb_" + std::string(name) + ".xml";
}

std::string NodePath(std::string_view name) {
    return "/cabinet/" + std::string(name);
}

std::string Encode(std::string_view name, std::span<const std::uint8_t> data) {
    const auto tree = CZelProperty::Create();
    if (!tree.PutBytes(NodePath(name), std::as_bytes(data)))
        return {};
    return zel_property_write(tree.Raw());
}

/// The saves that wait for their thread, and what each file is known to hold: the bytes last read from it or
/// handed to a save that has not failed. The save thread is started by the first save that has to wait.
struct Saves {
    zel::Mutex mutex;
    std::map<std::string, Bytes, std::less<>> known;
    std::unique_ptr<SaveThread> thread;
};

Saves& GetSaves() {
    static Saves saves;
    return saves;
}

bool IsKnown(std::string_view name, std::span<const std::uint8_t> data) {
    Saves& saves = GetSaves();
    const std::scoped_lock lock(saves.mutex);
    const auto found = saves.known.find(name);
    return found != saves.known.end() && std::ranges::equal(found->second, data);
}

void Remember(std::string_view name, std::span<const std::uint8_t> data) {
    Saves& saves = GetSaves();
    const std::scoped_lock lock(saves.mutex);
    saves.known.insert_or_assign(std::string(name), Bytes(data.begin(), data.end()));
}

/// After a failed save the file's content is unknown, so that the next save of the block writes it whatever it holds.
void Forget(std::string_view name) {
    Saves& saves = GetSaves();
    const std::scoped_lock lock(saves.mutex);
    if (const auto found = saves.known.find(name); found != saves.known.end())
        saves.known.erase(found);
}

/// Runs the save on the save thread after those queued before it, starting the thread where it is not running.
void PostSave(std::function<void()> save) {
    Saves& saves = GetSaves();
    const std::scoped_lock lock(saves.mutex);
    if (!saves.thread)
        saves.thread = std::make_unique<SaveThread>();
    saves.thread->Post(std::move(save));
}

}  // namespace

void WaitForCabinetRecordSaves() {
    Saves& saves = GetSaves();
    std::unique_lock lock(saves.mutex);
    if (SaveThread* thread = saves.thread.get()) {
        lock.unlock();
        thread->WaitUntilIdle();
    }
}

bool SaveCabinetRecord(std::string_view name, std::span<const std::uint8_t> data) {
    WaitForCabinetRecordSaves();
    const std::string content = Encode(name, data);
    if (content.empty() || !zel::WriteFile(FilePath(name), content)) {
        Forget(name);
        return false;
    }
    Remember(name, data);
    return true;
}

void QueueCabinetRecord(std::string_view name, std::span<const std::uint8_t> data) {
    if (IsKnown(name, data))
        return;
    std::string content = Encode(name, data);
    if (content.empty()) {
        zel_log_warning(kCategory, "rb_%s.xml could not be encoded; it is not saved", std::string(name).c_str());
        return;
    }
    Remember(name, data);
    PostSave([name = std::string(name), content = std::move(content)] {
        if (zel::WriteFile(FilePath(name), content))
            return;
        Forget(name);
        zel_log_warning(kCategory, "%s could not be saved; the next save writes it again", FilePath(name).c_str());
    });
}

void QueueStorageFile(std::string_view path, std::string content) {
    PostSave([path = std::string(path), content = std::move(content)] { zel::WriteFile(path, content); });
}

void QueueStorageSave(std::function<void()> save) {
    PostSave(std::move(save));
}

void FinishCabinetRecordSaves() {
    Saves& saves = GetSaves();
    std::unique_lock lock(saves.mutex);
    std::unique_ptr<SaveThread> thread = std::move(saves.thread);
    saves.known.clear();
    // The last saves take the lock when they fail, so they are waited for without it.
    lock.unlock();
    thread.reset();
}

bool LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data) {
    return LoadCabinetRecord(name, data, {data.size()}) != 0;
}

std::size_t LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data,
                              std::initializer_list<std::size_t> sizes) {
    WaitForCabinetRecordSaves();
    const std::string path = FilePath(name);
    if (!FileExists(path))
        return 0;
    const auto tree = CZelProperty::Load(path);
    for (const std::size_t size : sizes) {
        if (size <= data.size() && tree.ReadBytes(NodePath(name), std::as_writable_bytes(data.first(size)))) {
            Remember(name, data.first(size));
            return size;
        }
    }
    const std::string where = SetCabinetRecordAside(name);
    zel_log_warning("LoadCabinetRecord", "%s is damaged; its settings take their defaults; %s", path.c_str(),
                    where.c_str());
    return 0;
}

std::string SetCabinetRecordAside(std::string_view name) {
    const std::string aside = zel::SetFileAside(FilePath(name));
    return aside.empty()
               ? "it cannot be copied aside, so it is left where it is and not saved over until a copy can be made"
               : "it is kept as " + aside;
}
