#pragma once

namespace platform {
class IDebugDumpSender;
}

namespace scene {

/// Sends the crash report of an earlier run to the service, and deletes it once it has arrived.
class ExceptionReportUpload {
public:
    /// Once a frame; true when there is nothing more to do.
    bool Step(platform::IDebugDumpSender& sender);

private:
    enum class State { Send, Wait, Done };

    State Send(platform::IDebugDumpSender& sender);
    State Wait(const platform::IDebugDumpSender& sender) const;

    State m_state = State::Send;
    int m_attempts = 0;
};

/// It makes its attempts once per boot.
ExceptionReportUpload& GetExceptionReportUpload();
/// One step of the boot's upload; true when it is done.
bool ExceptionReportUploadStep(platform::IDebugDumpSender& sender);

}  // namespace scene
