#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/process.h"
#include "framework/process_mail.h"

namespace framework {

class ISceneHost;

/// A row of the scene registry.
struct ProcessRow {
    using Factory = std::unique_ptr<CProcess> (*)();

    SceneId id;
    int priority;  ///< The list in which the process runs; lower lists come first.
    const char* name;
    Factory factory;
};

}  // namespace framework

/// Owns the live processes, calls them at fixed points of the frame and carries out their mail. Main thread only.
class CProcessDispatcher {
public:
    static constexpr int kListCount = 8;
    static constexpr int kListCapacity = 16;

    /// Both arguments must outlive it.
    CProcessDispatcher(std::span<const framework::ProcessRow> registry, framework::ISceneHost& host);
    ~CProcessDispatcher();

    /// Null while there is none.
    static CProcessDispatcher* Current();

    /// Checks the registry and creates the root process, if it has a row. False, with a warning, for a bad registry.
    bool Start();

    /// The process attaches in the next `UpdateAll`. A failure is logged.
    bool CreateProcess(framework::SceneId id);
    /// Whether `CreateProcess` would succeed now; logs why not.
    bool CheckCreatable(framework::SceneId id) const;

    void UpdateAll();
    void DrawAll();
    /// After the frame has been drawn: new and resumed processes count as running, then the mails are carried out.
    void EndFrame();
    /// The youngest first, so that no scene outlives its caller or what that has set up.
    void DestroyAll();

    CProcess* GetProcess(framework::SceneId id) const;
    const framework::ProcessRow* FindRow(framework::SceneId id) const;
    CProcessMail& GetMail() { return m_mail; }
    framework::ISceneHost& GetHost() const { return m_host; }
    /// The number of frames that have ended.
    std::uint64_t GetFrameNumber() const { return m_frameNumber; }

private:
    struct ProcessEntry {
        std::unique_ptr<CProcess> process;  ///< Null in a free slot.
        std::uint64_t serial = 0;           ///< Counts creations from 1.
        bool attached = false;
        bool updates = false;
        bool draws = false;
    };
    static constexpr int kNoSlot = -1;

    int FindSlot(framework::SceneId id) const;
    int FindFreeSlot(int priority) const;
    void DispatchMails();
    void Execute(ProcessMailItem mail);
    void ApplyToProcess(ProcessEntry& entry, ProcessMailItem mail);
    static void Destroy(ProcessEntry& entry);

    std::span<const framework::ProcessRow> m_registry;
    framework::ISceneHost& m_host;
    CProcessMail m_mail;
    /// The priority lists, end to end.
    std::array<ProcessEntry, kListCount * kListCapacity> m_entries;
    std::uint64_t m_createdCount = 0;
    std::uint64_t m_frameNumber = 0;
};
