/*
 * Tests the card reader and the ten-key pad and draws what they report. Update advances a cycle of
 * Idle, Reading and Showing and logs the keys pressed; DrawStatus shows the stored texts together
 * with the live state of the switches. The timing of both Reading and Showing rests on
 * m_framesSinceRead, which is zeroed when a read starts and counted once per Update.
 */
#include "scene/test_menu/qc/qc_card_unit.h"

#include "qz2d/font/font_manager.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"
#include "qzio/records.h"

namespace QCTestSpace {
namespace {

/// A read that has found no card in this time is started anew.
constexpr std::uint32_t kReadFrames = 120;
/// How long after the start of its read a card's number stays on screen.
constexpr std::uint32_t kShowFrames = 360;
constexpr std::size_t kCardTextLength = 19;
constexpr const char* kDoubleZero = "00";

constexpr QZ2D::ColorF kWhite{1, 1, 1, 1};
constexpr QZ2D::ColorF kGreen{0, 1, 0, 1};
constexpr QZ2D::ColorF kRed{1, 0, 0, 1};
constexpr int kLabelX = 32;
constexpr int kValueX = 256;
constexpr int kStateY = 48;
constexpr int kNodeY = 72;
constexpr int kTenKeyY = 96;
constexpr int kKeysY = 120;
constexpr int kKeyColumn = 16;
constexpr int kFirstKeyColumn = 8;
constexpr int kDoubleZeroX = 288;

CCardUnitDevice& CardUnit() {
    return IO::GetDeviceHub().GetCardUnit();
}

}  // namespace

bool CCardUnit::Initialize(QZ2D::Priority) {
    m_state = State::Idle;
    m_readMode = ReadMode::Reading;
    // This text stays until a card number replaces it, and the end of Showing puts it back.
    m_cardText = kNoCardText;
    m_tenKeyText.assign(kTenKeyLength, ' ');
    return true;
}

// The newest key goes to the front and the resize drops the oldest at the end, so the length stays
// the same. The double zero takes two places: a text that begins with 45 then begins with 0045.
void CCardUnit::LogTenKey(std::string& text, int key) {
    text.insert(0, key == qzio::kTenKeyDoubleZero ? kDoubleZero : std::string(1, static_cast<char>('0' + key)));
    text.resize(kTenKeyLength);
}

void CCardUnit::Update() {
    UpdateRead();
    // Keys triggered in the same frame are logged in rising order, so the highest ends up in
    // front.
    for (int key = 0; key <= qzio::kTenKeyDoubleZero; ++key) {
        if (IO::IsTenKeyTriggered(key))
            LogTenKey(m_tenKeyText, key);
    }
    ++m_framesSinceRead;
}

void CCardUnit::UpdateRead() {
    switch (m_state) {
        case State::Idle:
            if (m_readMode == ReadMode::Reading) {
                CardUnit().StartRead(false);
                m_state = State::Reading;
                m_framesSinceRead = 0;
            } else {
                // Repeated in each update for as long as the mode is off.
                CardUnit().StopRead();
            }
            break;
        case State::Reading:
            if (!IO::IsCardDetected()) {
                m_cardPresent = CardUnit().GetCardKind() != qzio::CardKind::None;
                if (m_cardPresent)
                    m_cardText = CardUnit().GetCardNumber().substr(0, kCardTextLength);
                m_state = State::Showing;
            } else if (m_framesSinceRead > kReadFrames || m_readMode != ReadMode::Reading) {
                // From Idle the next update starts a new read or, if the mode has been switched
                // off, keeps the reader stopped.
                m_cardPresent = false;
                CardUnit().StopRead();
                m_state = State::Idle;
            }
            break;
        case State::Showing:
            // The count runs from the start of the read, not from its end: a read that ended at 50
            // is shown until the count reaches 361.
            if (m_framesSinceRead > kShowFrames) {
                m_cardText = kNoCardText;
                m_state = State::Idle;
            }
            break;
    }
}

void CCardUnit::DrawStatus() const {
    const auto [x, y] = m_position;
    const bool detected = IO::IsCardDetected();
    // The mode is tested first, so OFF appears as soon as reading is switched off, even while a
    // number is still being shown.
    const char* state = m_readMode == ReadMode::Off ? "OFF"
                        : m_state == State::Showing ? "WAIT"
                        : detected                  ? "READ"
                                                    : "STOP";
    FontManager::PrintColor(x, y, kWhite, "IC CARD UNIT");
    FontManager::PrintColor(x + kLabelX, y + kStateY, kGreen, "IC STATE");
    FontManager::PrintColor(x + kValueX, y + kStateY, kGreen, "%s", state);
    FontManager::PrintColor(x + kLabelX, y + kNodeY, kGreen, "IC NODE");
    FontManager::PrintColor(x + kValueX, y + kNodeY, kGreen, "%s", m_cardText.c_str());
    FontManager::PrintColor(x + kLabelX, y + kTenKeyY, detected ? kRed : kGreen, "10Key");
    FontManager::PrintColor(x + kValueX, y + kTenKeyY, kGreen, "%s", m_tenKeyText.c_str());
    for (int key = 0; key < qzio::kTenKeyDoubleZero; ++key) {
        // Each key has a fixed column: 3 is drawn at (3 + 8) * 16 = 176 and 9 at 272. The double
        // zero follows in the next column, at 288.
        if (IO::IsTenKeyHeld(key))
            FontManager::PrintColor(x + (key + kFirstKeyColumn) * kKeyColumn, y + kKeysY, kGreen, "%d", key);
    }
    if (IO::IsTenKeyHeld(qzio::kTenKeyDoubleZero))
        FontManager::PrintColor(x + kDoubleZeroX, y + kKeysY, kGreen, "%s", kDoubleZero);
}

}  // namespace QCTestSpace
