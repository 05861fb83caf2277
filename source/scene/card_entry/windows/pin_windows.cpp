/*
 * Implements the two PIN windows from one template, with their differences held in a PinWindowLook
 * table per window. The scene writes a message state and a count of digits; Draw compares these
 * with what the layout shows and changes the clips. Update advances the base window's state and
 * lets FX-L flip the masking of the card number. Initialize builds the layer first, because the
 * pad symbol and both texts attach to its clips.
 */
#include "scene/card_entry/windows/pin_windows.h"

#include <string>

#include "io/card.h"
#include "io/input.h"
#include "platform/diagnostics/debug_dump.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/text_types.h"
#include "scene/card_entry/common/card_entry_packages.h"
#include "scene/card_entry/common/card_number_text.h"

namespace CardEntryComponent {

namespace {

// Indexed by the window's Message value, so the order must follow that enum: kIncorrect is 3 and
// picks "text_incorrect". The registration list below follows its own enum in the same way.
constexpr std::string_view kAuthMessages[] = {"text_number", "text_wait", "text_correct", "text_incorrect"};
constexpr std::string_view kRegistMessages[] = {"text_newnumber", "text_again", "text_wait",
                                                "text_complete",  "text_retry", "text_cannot"};
constexpr std::string_view kAuthMarks[] = {"pin_usr/key_01_usr", "pin_usr/key_02_usr", "pin_usr/key_03_usr",
                                           "pin_usr/key_04_usr"};
// The four marks of the first entry come before the four of the confirmation, because one summed
// count lights them from the front. With 4 digits typed and 2 confirmed the count is 6, which
// lights all of "new_usr" and the first two of "confirmation_usr".
constexpr std::string_view kRegistMarks[] = {"new_usr/key_01_usr",          "new_usr/key_02_usr",
                                             "new_usr/key_03_usr",          "new_usr/key_04_usr",
                                             "confirmation_usr/key_01_usr", "confirmation_usr/key_02_usr",
                                             "confirmation_usr/key_03_usr", "confirmation_usr/key_04_usr"};

}  // namespace

const PinWindowLook CCardEntryAuthPassword::kLook = {
    2, "pin_01", "[f:12][sz:18][c:fbb650]%s", kAuthMessages, kAuthMarks, 0, false};
const PinWindowLook CCardEntryRegistPassword::kLook = {
    3, "pin_02", "[f:12][sz:20][c:fbb650]%s", kRegistMessages, kRegistMarks, 2, true};

template <class Window>
bool CCardEntryPinWindow<Window>::Initialize(QZ2D::Priority priority) {
    const PinWindowLook& look = Window::kLook;
    const CLayerSet::Row rows[] = {{scene::CardEntryPackage::kCardEntry, "entry_07", look.priorityOffset}};
    const bool created = this->CreateWindow(rows, priority);
    GraphicUtility::SetClipSymbol(this->GetLayer(), "pin_usr", scene::CardEntryPackage::kCardEntry, look.padSymbol);
    m_siteText.SetupOnClip(this->GetLayer(), "pc_usr", priority);
    m_siteText.SetAlign(TextAlign::kLeft);
    m_siteText.SetTextF(look.siteFormat, scene::GetMemberSiteAddress().c_str());
    scene::BindCardNumberText(m_numberFont, this->GetLayer(), look.numberPriority);
    return created;
}

template <class Window>
void CCardEntryPinWindow<Window>::Release() {
    m_siteText = {};
    m_numberFont = {};
    CCardEntryWindow<Window>::Release();
}

template <class Window>
void CCardEntryPinWindow<Window>::Update() {
    CCardEntryWindow<Window>::Update();
    m_siteText.Update();
    if (IOUtility::IsTriggered(IO::Switch::FxL))
        m_masked = !m_masked;
}

template <class Window>
void CCardEntryPinWindow<Window>::StateFuncPinOpen() {
    // This must run before the common opening, and on the first frame only, or the layer would
    // restart each frame. The other window skips it and so keeps the masking it had when last
    // used.
    if (this->m_runner.IsFirstFrameOfState() && Window::kLook.maskOnOpen) {
        GraphicUtility::StartLayer(this->GetLayer());
        m_masked = true;
    }
    this->StateFuncOpen();
}

template <class Window>
void CCardEntryPinWindow<Window>::Draw() {
    DebugDumpSetContextText(FixedDrawContext<Window>());
    SwapMessage();
    ShowMarks();
    DrawCardNumberText(m_numberFont, IOUtility::GetCardNumber(), m_masked);
    if (this->IsVisible())
        m_siteText.Draw();
}

template <class Window>
void CCardEntryPinWindow<Window>::SwapMessage() {
    // The shown state starts at a value other than the initial 0, so the first draw does not stop
    // here and the first symbol gets set.
    if (m_messageState == m_messageShown)
        return;
    const QZ2D::CLayerBase* layer = this->GetLayer();
    QZ2D::CMovieClip* text = layer ? layer->GetMovieClip("text_usr") : nullptr;
    // Leaving m_messageShown untouched makes the next draw try again once the clip exists.
    if (!text)
        return;
    const auto messages = Window::kLook.messages;
    // A state beyond the table gives an empty symbol name instead of reading past the end.
    text->SetSymbol(m_messageState < messages.size() ? messages[m_messageState] : std::string_view{});
    m_messageShown = m_messageState;
}

template <class Window>
void CCardEntryPinWindow<Window>::ShowMarks() {
    QZ2D::CLayerBase* layer = this->GetLayer();
    if (!layer)
        return;
    const auto marks = Window::kLook.marks;
    // Every mark is written on each draw, so a falling count hides marks again: 0 hides them all,
    // and a count above the table's size shows them all.
    for (std::uint32_t i = 0; i < marks.size(); ++i)
        layer->SetClipsVisible("pin_usr/" + std::string(marks[i]), i < m_markCount);
}

template class CCardEntryPinWindow<CCardEntryAuthPassword>;
template class CCardEntryPinWindow<CCardEntryRegistPassword>;

}  // namespace CardEntryComponent
