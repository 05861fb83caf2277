#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace glyph {

/// A font file in memory. Its faces are read through FreeType instances of its own, each used under its lock: a
/// thread that finds every instance in use makes another, up to a few, so that a loading thread laying texts out with
/// the file does not hold up another thread's glyphs. Every instance reads the same bytes and gives the same glyphs.
class FontFile {
    struct Instance;

public:
    explicit FontFile(std::string bytes);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    /// 0 when it is no font.
    int FaceCount() const { return m_faceCount; }

    /// An instance of the file's, locked while it is held.
    class Held {
    public:
        /// Null when the file has no such face.
        FT_Face Face(int index);

    private:
        friend class FontFile;
        Held(std::unique_lock<std::mutex> lock, Instance& instance) : m_lock(std::move(lock)), m_instance(&instance) {}

        std::unique_lock<std::mutex> m_lock;
        Instance* m_instance;
    };

    /// Every instance, locked, and no other made while it is held.
    class Locked {
        friend class FontFile;
        std::unique_lock<std::mutex> m_choosing;
        std::vector<std::unique_lock<std::mutex>> m_instances;
    };

    /// An instance that no other thread uses, where there is one or room for another; else the first, once it is free.
    [[nodiscard]] Held Hold();
    [[nodiscard]] Locked LockAll();

private:
    struct Instance {
        explicit Instance(const std::string& bytes);
        ~Instance();
        Instance(const Instance&) = delete;
        Instance& operator=(const Instance&) = delete;

        const std::string& bytes;
        std::mutex mutex;
        FT_Library library = nullptr;
        std::map<int, FT_Face> faces;
    };

    const std::string m_bytes;
    /// Taken to choose an instance or make one.
    std::mutex m_choosing;
    std::vector<std::unique_ptr<Instance>> m_instances;
    int m_faceCount = 0;
};

}  // namespace glyph
