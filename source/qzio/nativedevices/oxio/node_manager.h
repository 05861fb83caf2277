#pragma once

#include <cstdint>
#include <optional>

#include "qzio/interface.h"

namespace qzio::native::oxio {

/// Where this folder's internal errors are said to come from.
inline constexpr const char* kAssertPath = "source\\qzio\\src\\nativedevices\\oxio\\oxio-model-qxr";

/// One device of the older family on its own serial connection: opens it step by step, and closes it.
class OxioNodeManager : public IUpdatable {
public:
    enum class State : std::int32_t {
        Closed = 0,
        Opening = 1,
        Activating = 2,
        FindingDevice = 3,
        Initialising = 4,
        WaitingForInit = 5,
        Ready = 6,
        OpenFailed = 7,
        ActivationFailed = 8,
        DeviceMissing = 9,
        InitFailed = 10,
    };

    struct Progress {
        State state;
        std::int32_t detail = 0;
    };

    ~OxioNodeManager() override { End(); }

    /// One step of the start; the outcome once there is one.
    std::optional<Progress> BootWait();
    Progress GetState() const { return m_progress; }
    void End();

protected:
    struct Connection {
        int port;
        std::uint8_t selector;
        std::uint32_t deviceMask;
        int baud;
        std::uint8_t flag;
        int device;
        /// Names the driver in the report of an internal error.
        const char* bootWaitName;
    };

    explicit OxioNodeManager(const Connection& connection) : m_connection(connection) {}

    int GetPort() const { return m_connection.port; }
    bool BeginGetStatus() const;

private:
    virtual bool BeginInit() = 0;
    /// Gives WaitingForInit, Ready or InitFailed.
    virtual Progress WaitForInit() = 0;

    Progress Open() const;
    Progress Activate() const;
    Progress FindDevice() const;

    Connection m_connection;
    Progress m_progress{State::Opening};
};

}  // namespace qzio::native::oxio
