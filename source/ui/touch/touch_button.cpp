/*
 * Turns the state that CTouchManager works out into calls of the button's functions. Each Update
 * advances the state first and then calls what fits the change since the last update. The
 * selectable button adds a flag with functions of its own; nothing here ties it to a touch, so a
 * function such as `tapped` or the owner has to call SetSelected.
 */
#include "ui/touch/touch_button.h"

#include <string>
#include <utility>

namespace {

constexpr std::size_t kMaxButtonTouches = 10;

void Call(const auto& function, auto& button) {
    // Calling an empty std::function throws, and any of the functions may be empty.
    if (function)
        function(button);
}

}  // namespace

CMCTouchButton::Function CMCTouchButton::MakeLabelFunction(std::string_view label) {
    if (label.empty())
        return {};
    // Holds its own copy of the text, since the function stays in the button longer than the
    // caller's view need last.
    return [label = std::string(label)](CMCTouchButton& button) { button.PlayLabel(label); };
}

CMCTouchButton::Functions CMCTouchButton::DefaultFunctions(Function tapped) {
    const Function press = MakeLabelFunction("press");
    const Function release = MakeLabelFunction("release");
    // Sliding off looks like a release and sliding back like a new press; `abandoned` stays empty.
    return {.touched = press, .slidOff = release, .slidBack = press, .released = release, .tapped = std::move(tapped)};
}

CMCTouchButton::CMCTouchButton(const QZ2D::CLayerBase* layer, std::string_view clipPath, Functions functions,
                               std::shared_ptr<const CTouchArea> area)
    : CMCManager(layer, clipPath),
      CTouchManager(area ? area : std::make_shared<CTouchAreaMC>(layer, clipPath), kMaxButtonTouches),
      m_functions(std::move(functions)) {}

void CMCTouchButton::Update() {
    CTouchManager::Update();
    // A copy, so a function below that resets or disables the button does not alter which branch
    // or follow-up call is taken.
    const State state = GetState();
    const bool wasOutside = GetPreviousState() == State::HeldOutside;
    if (state == State::Touched) {
        Call(m_functions.touched, *this);
    } else if (state == State::HeldOutside && !wasOutside) {
        // Only on the first update outside; a finger that stays there calls nothing more.
        Call(m_functions.slidOff, *this);
    } else if (state == State::HeldInside && wasOutside) {
        // HeldInside straight after Touched calls nothing, as `touched` has already told of the
        // press.
        Call(m_functions.slidBack, *this);
    } else if (state >= State::ReleasedInside) {
        // Relies on the released states being last in the enum. They last one update, so this
        // comes once for a press.
        Call(m_functions.released, *this);
        Call(state == State::ReleasedInside ? m_functions.tapped : m_functions.abandoned, *this);
    }
}

CSelectableMCTouchButton::CSelectableMCTouchButton(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                                   SelectionFunctions selectionFunctions, Functions functions)
    : CMCTouchButton(layer, clipPath, std::move(functions)), m_selectionFunctions(std::move(selectionFunctions)) {}

void CSelectableMCTouchButton::SetSelected(bool selected, bool silent) {
    // The new value is stored even when silent; ApplySelectionLook can bring the look in line
    // later.
    if (std::exchange(m_selected, selected) == selected || silent)
        return;
    Call(selected ? m_selectionFunctions.selected : m_selectionFunctions.unselected, *this);
    Call(m_selectionFunctions.changed, *this);
}

void CSelectableMCTouchButton::ApplySelectionLook() {
    Call(m_selected ? m_selectionFunctions.selected : m_selectionFunctions.unselected, *this);
}

// Functions that take the base button fit here too, because a selectable button is one. `changed`
// and all the touch functions stay empty.
CSelectableMCTouchButtonCallLabel::CSelectableMCTouchButtonCallLabel(const QZ2D::CLayerBase* layer,
                                                                     std::string_view clipPath,
                                                                     std::string_view selectedLabel,
                                                                     std::string_view unselectedLabel)
    : CSelectableMCTouchButton(layer, clipPath,
                               {MakeLabelFunction(selectedLabel), MakeLabelFunction(unselectedLabel)}) {}
