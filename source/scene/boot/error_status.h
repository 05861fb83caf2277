#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "qz2d/font/text_line.h"

namespace scene {

/// The service's error name while it only waits for its terms to be accepted.
inline constexpr std::string_view kTermsPendingErrorName = "PCONFIRM";
inline constexpr std::string_view kServiceDataErrorName = "SVCDATA";

enum class ErrorClass : std::int32_t {
    None = 0,
    UsbIo = 1,
    GameData = 2,
    TouchPanel = 3,
    BackupData = 4,
    CardReader = 5,
    Oxio = 6,
    Router = 7,
    Server = 8,
    CabinetTracker = 9,
    ServiceEnded = 12,
    Message = 13,
    PosEvent = 14,
    Facility = 15,
    TermsPending = 16,
    OtherNetwork = 17,
    ApplicationServer = 20,
    CabinetQueue = 23,
    ServerMaintenance = 24,
    CheckingNetwork = 25,
    MaintenanceStatus = 26,
    OfflineMode = 27,
    LocalMode = 28,
    ServiceData = 29,  ///< The service's file on the cabinet's own storage cannot be used.
    Printer = 30,
    Camera = 31,
};

}  // namespace scene

/// The panel that tells the operator why the cabinet cannot go on. The last class stays until another replaces it.
class CErrorStatus {
public:
    enum Line { kTitle = 0, kCode = 1, kFirstAdvice = 2, kNote = 8, kLineCount };

    /// Empties and hides it.
    void Initialize(QZ2D::Priority priority);
    void SetVisible(bool visible) { m_visible = visible; }
    void Draw();

    /// False, with not even the code changed, when that class is shown already.
    bool SetError(scene::ErrorClass errorClass, std::uint32_t code);
    bool SetErrorByName(std::string_view name, std::uint32_t code) { return SetError(ClassFromName(name), code); }
    /// Of an error name of the service library.
    static scene::ErrorClass ClassFromName(std::string_view name);

    /// Whether the panel says that TEST leads on.
    bool OffersTestMode() const { return !GetText(kNote).empty(); }
    const std::string& GetText(int line) const { return m_lines[line].GetText(); }

private:
    void DrawLine(int line, QZ2D::Point offset);

    std::array<TextLine, kLineCount> m_lines;
    scene::ErrorClass m_class = scene::ErrorClass::None;
    QZ2D::Priority m_priority = 0;
    bool m_isStatus = false;
    bool m_visible = false;
};

namespace scene {

CErrorStatus& GetErrorStatus();

}  // namespace scene
