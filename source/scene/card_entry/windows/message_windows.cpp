/*
 * Drives the card prompt and the three one-line message windows of the card entry. The message
 * windows share one template: CreateMessageWindow builds the layer and ties the text to a clip on
 * it, SetText wraps a plain string in the fixed decoration, and Update and Draw carry the text
 * along with the base window. The card prompt has no text and runs its own timed opening state
 * instead.
 */
#include "scene/card_entry/windows/message_windows.h"

#include "platform/diagnostics/debug_dump.h"
#include "scene/card_entry/common/card_entry_packages.h"

namespace CardEntryComponent {

namespace {

constexpr const char* kMessageFormat = "[f:12][sz:22][c:ffffff]%s";
constexpr char kTextClip[] = "text_usr";
/// The wait-card layout is taken as shown after this many frames of opening, whatever it does.
constexpr std::uint32_t kWaitCardOpenFrames = 25;

}  // namespace

bool CCardEntryWaitCard::Initialize(QZ2D::Priority priority) {
    static constexpr CLayerSet::Row kRows[] = {{scene::CardEntryPackage::kCardEntry, "entry_01"}};
    return CreateWindow(kRows, priority);
}

void CCardEntryWaitCard::StateFuncOpenTimed() {
    if (m_runner.IsFirstFrameOfState()) {
        SetVisible(true);
        ui::PlayLayerFrom(GetLayer(), "in");
    }
    // The test is strict: a count of 25 still waits and 26 moves on. No layout label is consulted,
    // so a missing or slow animation cannot hold the prompt back.
    if (m_runner.GetFramesInStep() > kWaitCardOpenFrames)
        m_runner.ChangeState(&CCardEntryWaitCard::StateFuncLoop);
}

template <class Window>
bool CCardEntryMessageWindow<Window>::CreateMessageWindow(std::string_view symbol, QZ2D::Priority offset,
                                                          QZ2D::Priority priority, QZ2D::Priority textPriority) {
    const CLayerSet::Row rows[] = {{scene::CardEntryPackage::kWindow, symbol, offset}};
    const bool created = this->CreateWindow(rows, priority);
    m_text.SetupOnClip(this->GetLayer(), kTextClip, textPriority);
    return created;
}

template <class Window>
void CCardEntryMessageWindow<Window>::Release() {
    // The text is bound to a clip of the window's layer, so it is reset before the base class
    // releases the window.
    m_text = {};
    CCardEntryWindow<Window>::Release();
}

template <class Window>
void CCardEntryMessageWindow<Window>::Update() {
    CCardEntryWindow<Window>::Update();
    m_text.Update();
}

template <class Window>
void CCardEntryMessageWindow<Window>::Draw() {
    DebugDumpSetContextText(FixedDrawContext<Window>());
    if (this->IsVisible())
        m_text.Draw();
}

template <class Window>
void CCardEntryMessageWindow<Window>::SetText(std::string_view text) {
    // The copy gives %s the terminating null that a string_view need not have; the temporary lives
    // until the call returns.
    m_text.SetTextF(kMessageFormat, std::string(text).c_str());
}

// The template bodies exist only here, so a further message window needs its own instantiation
// line to link.
template class CCardEntryMessageWindow<CCardEntryCardInquire>;
template class CCardEntryMessageWindow<CCardEntryWarning>;
template class CCardEntryMessageWindow<CCardEntryError>;

bool CCardEntryCardInquire::Initialize(QZ2D::Priority priority) {
    return CreateMessageWindow("win_connect", 0, priority, 1);
}

bool CCardEntryWarning::Initialize(QZ2D::Priority priority) {
    return CreateMessageWindow("win_connect", 1, priority, 0);
}

bool CCardEntryError::Initialize(QZ2D::Priority priority) {
    return CreateMessageWindow("win_common", 1, priority, 0);
}

void CCardEntryError::Draw() {
    DebugDumpSetContext("CCardEntryError::Draw%c", IsVisible() ? '*' : ' ');
    if (IsVisible())
        m_text.Draw();
}

}  // namespace CardEntryComponent
