#pragma once

#include <cstdint>
#include <filesystem>

namespace drive {

/// Keeps cabinets that are driven by processes of their own within a few frames of each other. Each counts its
/// time-outs in its own frames, so what one waits for of another would otherwise take fewer of its frames on a loaded
/// machine, where one process may run far ahead of the other. The cabinets name the same file, which the first makes.
class Lockstep {
public:
    static constexpr std::uint32_t kPair = 2;
    static constexpr std::uint32_t kMostCabinets = 4;
    /// How far one may run ahead before it waits until the others have caught up.
    static constexpr std::uint32_t kMostFramesAhead = 4;

    /// Takes the next free place in the file, which `cabinets` (2 to kMostCabinets) share; throws
    /// launcher::BootError when it cannot.
    explicit Lockstep(const std::filesystem::path& file, std::uint32_t cabinets = kPair);
    /// Lets the others go on without this one.
    ~Lockstep();
    Lockstep(const Lockstep&) = delete;
    Lockstep& operator=(const Lockstep&) = delete;

    /// Counts a frame. Before the first it waits until every cabinet has come; later, when this one has run too far
    /// ahead, until the others have caught up with it, have ended or have died.
    void BeforeFrame();

private:
    struct Shared;

    void WaitFor(std::uint32_t place, std::uint32_t frame) const;

    Shared* m_shared = nullptr;
    std::uint32_t m_place = 0;
    std::uint32_t m_cabinets = kPair;
    std::uint32_t m_frame = 0;
};

}  // namespace drive
