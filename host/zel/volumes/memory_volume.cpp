/*
 * Keeps files in memory, in a map from path to content, and provides the reader and writer that
 * other volumes use for content held in memory. The entry with the empty path is the top: without
 * content it is a folder, with content the whole volume is a single file. A writer collects its
 * bytes privately and hands them over on Close, which swaps in a complete new content, so readers
 * already open go on with the one they hold. One lock guards the map, and the methods hold it just
 * for the lookup or change.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "host/zel/hash.h"
#include "host/zel/volumes/volume.h"

namespace zel {
namespace {

class ContentReader final : public File {
public:
    explicit ContentReader(Content content) : m_content(std::move(content)) {}

    std::int64_t Size() const override { return std::ssize(m_content.Get()); }

    std::int64_t ReadAt(std::int64_t position, std::span<std::byte> buffer) override {
        // With 10 bytes of content, a read of 4 at position 8 gives 2; at position 12 the
        // difference is negative and is clamped to 0.
        const std::int64_t count = std::clamp<std::int64_t>(Size() - position, 0, std::ssize(buffer));
        if (count > 0)
            std::memcpy(buffer.data(), m_content.Get().data() + position, count);
        return count;
    }

private:
    Content m_content;
};

class ContentWriter final : public File {
public:
    ContentWriter(std::string start, std::function<int(std::string)> store)
        : m_content(std::move(start)), m_store(std::move(store)) {}

    std::int64_t Size() const override { return std::ssize(m_content); }

    std::int64_t WriteAt(std::int64_t position, std::span<const std::byte> data) override {
        // Fills a gap before the position with zero bytes. The replace below then overwrites what
        // is there and extends the end: "abcdef" with "XY" at 5 becomes "abcdeXY".
        m_content.resize(std::max(Size(), position));
        m_content.replace(position, data.size(), AsText(data));
        return std::ssize(data);
    }

    // Moves the content out, so it may be called once. A writer destroyed without Close stores
    // nothing.
    int Close() override { return m_store(std::move(m_content)); }

private:
    std::string m_content;
    std::function<int(std::string)> m_store;
};

class MemoryVolume final : public Volume, public std::enable_shared_from_this<MemoryVolume> {
public:
    explicit MemoryVolume(Content top) { m_entries[""] = std::move(top); }

    std::optional<ZelFileStatus> Stat(const std::string& path) override {
        const std::scoped_lock lock(m_lock);
        const auto found = m_entries.find(path);
        if (found == m_entries.end())
            return std::nullopt;
        return ZelFileStatus{std::ssize(found->second.Get()), !found->second};
    }

    std::vector<std::string> List(const std::string& folder) override {
        const std::scoped_lock lock(m_lock);
        std::vector<std::string> names;
        for (const auto& [path, content] : m_entries) {
            // The last slash must come right after the folder, which keeps to direct children: for
            // "/a", the path "/a/b" matches, while "/ab" and "/a/b/c" do not.
            if (path.starts_with(folder) && path.rfind('/') == folder.size())
                names.push_back(path.substr(folder.size() + 1));
        }
        return names;
    }

    std::unique_ptr<File> OpenToRead(const std::string& path) override {
        Content content = Find(path);
        return content ? MakeContentReader(std::move(content)) : nullptr;
    }

    Content Share(const std::string& path) override { return Find(path); }

    std::unique_ptr<File> OpenToWrite(const std::string& path, ZelOpen flags) override {
        // The parent must already exist as a folder. For "/a" it is the empty path, the top.
        const auto folder = Stat(path.substr(0, path.rfind('/')));
        if (!folder || !folder->isFolder)
            return nullptr;
        // An append starts from a copy of the present content. Of two writers open on one path,
        // the last to close decides the whole content.
        const Content old = flags == ZelOpen::Append ? Find(path) : Content();
        return MakeContentWriter(std::string(AsText(old.Get())),
                                 [self = shared_from_this(), path](std::string content) {
                                     const std::scoped_lock lock(self->m_lock);
                                     self->m_entries[path] = Content(std::move(content));
                                     return 0;
                                 });
    }

    int MakeFolders(const std::string& path) override {
        const std::scoped_lock lock(m_lock);
        // Walks upwards: "/a/b", then "/a", then the empty path ends the loop. Existing entries
        // are left alone. The path must start with a slash, or rfind finds nothing to erase.
        for (std::string folder = path; !folder.empty(); folder.erase(folder.rfind('/')))
            m_entries.try_emplace(folder);
        return 0;
    }

    int Remove(const std::string& path) override {
        // List takes the lock itself, and the mutex is not recursive, so the lock below must come
        // after this call.
        if (path.empty() || !List(path).empty())
            return kZelErrorDenied;
        const std::scoped_lock lock(m_lock);
        return m_entries.erase(path) ? 0 : kZelErrorNotFound;
    }

private:
    Content Find(const std::string& path) {
        const std::scoped_lock lock(m_lock);
        const auto found = m_entries.find(path);
        // A missing path and a folder both give an empty Content, which callers treat as no file.
        return found == m_entries.end() ? Content() : found->second;
    }

    std::mutex m_lock;
    std::map<std::string, Content> m_entries;  ///< A folder has no content.
};

}  // namespace

std::shared_ptr<Volume> MakeMemoryVolume(Content content) {
    return std::make_shared<MemoryVolume>(std::move(content));
}

std::unique_ptr<File> MakeContentReader(Content content) {
    return std::make_unique<ContentReader>(std::move(content));
}

SharedBytes::SharedBytes(std::string text) {
    const auto held = std::make_shared<const std::string>(std::move(text));
    // The view must be taken from the string in its final place: moving a short string moves its
    // characters too. The owner keeps that string alive as long as the bytes are in use.
    m_bytes = AsBytes(*held);
    m_owner = held;
}

std::unique_ptr<File> MakeContentWriter(std::string start, std::function<int(std::string)> store) {
    return std::make_unique<ContentWriter>(std::move(start), std::move(store));
}

}  // namespace zel
