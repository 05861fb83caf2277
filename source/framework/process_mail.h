#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/scene_value.h"

enum class ProcessMailKind : std::uint32_t {
    None = 0,
    Param = 1,  ///< Waits for its target to `Receive` it.
    Create = 2,
    Kill = 3,  ///< Also drops every other mail for its target.
    Suspend = 4,
    Resume = 5,
    UpdateOn = 6,
    DrawOn = 7,
    UpdateOff = 8,
    DrawOff = 9,
    DestroyAll = 10,
};

struct ProcessMailItem {
    framework::SceneId id = framework::SceneId::None;  ///< The target.
    ProcessMailKind kind = ProcessMailKind::None;
    framework::SceneValue param;
};

/// The only way to change which processes run. Mails are carried out in order, after the frame has been drawn.
/// Main thread only.
class CProcessMail {
public:
    static constexpr std::size_t kBoxCapacity = 16;

    bool Send(framework::SceneId id, ProcessMailKind kind, framework::SceneValue param = {}) {
        return Post({id, kind, std::move(param)});
    }
    /// False for a mail without a kind or a target, and, with a warning, when the command box is full.
    bool Post(const ProcessMailItem& mail) { return PostAll({&mail, 1}); }
    /// Posts all of them or none.
    bool PostAll(std::span<const ProcessMailItem> mails);
    /// The next Param mail for the process that is being attached, updated or drawn.
    std::optional<ProcessMailItem> Receive();

private:
    friend class CProcessDispatcher;
    using CMailBox = std::vector<ProcessMailItem>;

    void SetOwner(framework::SceneId id) { m_owner = id; }
    std::optional<ProcessMailItem> TakeCommand();
    void Deliver(ProcessMailItem mail);
    void Purge(framework::SceneId id);
    void Clear();

    CMailBox m_commands;
    CMailBox m_deliveries;
    framework::SceneId m_owner = framework::SceneId::Boot;
};
