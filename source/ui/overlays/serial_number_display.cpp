/*
 * Turns a START sequence into a panel of three identifiers read from the environment. Update
 * advances a small state machine by one frame, Enter loads the frame counter that times its
 * states, and Draw follows the resulting state through IsShown. The backdrop is built in Attach
 * and afterwards just switched on or off.
 */
#include "ui/overlays/serial_number_display.h"

#include "host/ulm/credit.h"
#include "host/zel/env.h"
#include "io/input.h"
#include "platform/frame_pacer.h"
#include "platform/screen.h"
#include "qz2d/font/font_manager.h"

namespace {

constexpr QZ2D::Priority kTextPriority = 20;
constexpr QZ2D::Priority kBackdropPriority = 21;
constexpr int kPressSeconds = 1;
constexpr int kHoldSeconds = 2;
constexpr int kShowSeconds = 20;

constexpr struct {
    const char* label;
    const char* path;
    std::size_t maxLength;
    int y;
} kIdentifiers[] = {{"SOFTWARE ID", "/env/profile/software_id", 12, 1202},
                    {"SYSTEM  ID", "/env/profile/system_id", 24, 1222},
                    {"HARDWARE ID", "/env/profile/hardware_id", 24, 1242}};

}  // namespace

bool CDispSerialNumber::Attach() {
    m_backdrop.Create(kBackdropPriority, 1);
    m_backdrop.AddBox(0, 0, platform::kMainScreenWidth, platform::kMainScreenHeight, QZ2D::MakeColorF(0, 0, 0, 0.7f));
    m_backdrop.Commit();
    m_backdrop.SetVisible(false);
    return true;
}

void CDispSerialNumber::Show() {
    Enter(State::Showing, kShowSeconds);
}

// Turns seconds into frames at the display's rate: at 60 frames per second, a 2 second hold is 120
// updates.
void CDispSerialNumber::Enter(State state, int seconds) {
    m_state = state;
    m_framesLeft = seconds * GetDisplayRefreshRate().FramesPerSecond();
}

void CDispSerialNumber::Update() {
    if (!m_enabled || ulm_credit_get_status() != UlmCreditStatus{}) {
        m_state = State::Idle;
        return;
    }
    const bool pressed = IO::IsSwitchTriggered(IO::Switch::Start);
    // In Idle the && stops before the decrement, so the counter runs only while a sequence or the
    // panel is active.
    const bool timeUp = m_state != State::Idle && --m_framesLeft <= 0;
    switch (m_state) {
        case State::Idle:
            if (pressed)
                Enter(State::PressedOnce, kPressSeconds);
            break;
        // The second press changes the state without Enter, so it keeps the frames left from the
        // first and the third press must fall in that same second.
        case State::PressedOnce: m_state = timeUp ? State::Idle : pressed ? State::PressedTwice : m_state; break;
        case State::PressedTwice:
            if (pressed)
                Enter(State::Holding, kHoldSeconds);
            else if (timeUp)
                m_state = State::Idle;
            break;
        case State::Holding:
            // Release is tested before the time, so letting go on the last frame still cancels.
            if (!IOUtility::IsHeld(IO::Switch::Start))
                m_state = State::Idle;
            else if (timeUp)
                Show();
            break;
        case State::Showing:
            if (pressed || timeUp)
                m_state = State::Idle;
            break;
    }
}

void CDispSerialNumber::Draw() {
    constexpr int kLabelRight = 660;
    constexpr int kValueLeft = 670;
    m_backdrop.SetVisible(IsShown());
    if (!IsShown())
        return;
    const auto print = [](int x, int y, std::uint32_t align, const std::string& text) {
        FontManager::PrintExPriority(x, y, vem::kWhite, FontManager::kOutlinedFont, align, kTextPriority, "%s",
                                     text.c_str());
    };
    for (const auto& [label, path, maxLength, y] : kIdentifiers) {
        print(kLabelRight, y, TextAlign::kRight, label);
        // A missing value prints as an empty string. The cut comes before the grouping, so 12
        // characters print as 14 with their two dashes.
        print(kValueLeft, y, TextAlign::kLeft,
              ui::GroupIdentifier(zel_env_read_string(path).value_or("").substr(0, maxLength)));
    }
}

namespace ui {

void EnableSerialNumberDisplays(bool enabled) {
    if (auto* display = framework::FindProcess<CDispSerialNumber>(framework::SceneId::SerialNumberDisplay))
        display->SetEnabled(enabled);
}

std::string GroupIdentifier(std::string_view id) {
    constexpr std::size_t kGroupSize = 4;
    std::string grouped;
    // The dash goes in front of a group, so a length of 8 leaves none at the end and an empty id
    // stays empty.
    for (std::size_t at = 0; at < id.size(); at += kGroupSize)
        grouped.append(at > 0 ? "-" : "").append(id.substr(at, kGroupSize));
    return grouped;
}

}  // namespace ui
