#pragma once

#include <optional>

#include "host/zel/log.h"
#include "io/input.h"
#include "platform/state_machine.h"
#include "scene/card_entry/common/card_entry_child_scene.h"
#include "scene/card_entry/windows/yes_no_windows.h"

namespace scene {

/// The pages of the guide at the foot of the screen: the first asks for the card, SignedIn serves once a card lies
/// on the reader, and Keypad while a PIN is typed.
enum class OperationGuide { Choose, GoOn, Answer, SignedIn, Keypad };
void SetOperationGuide(CardEntryComponent::CCardEntryBG& background, OperationGuide guide);

/// The steps of a yes/no question, which has a state of its own.
enum class QuestionStep { Opening, Choosing, Closing, Closed };

/// One step of a yes/no question of card entry, from its opening to its closing. The knobs choose, START decides
/// once there is a choice, and a countdown that runs out answers no. Gives the answer once the window has closed.
template <class Window, class Owner>
std::optional<CardEntryComponent::YesNoChoice> StepYesNoQuestion(Window& window, StateFuncRunner<Owner>& runner,
                                                                 CardEntryComponent::CCardEntryBG& background) {
    using CardEntryComponent::YesNoChoice;
    constexpr std::uint32_t kQuestionSeconds = 20;
    const bool first = runner.IsFirstFrameOfStep();
    switch (runner.template GetStep<QuestionStep>()) {
        case QuestionStep::Opening:
            if (first) {
                window.Open();
                EntrySound::kWindowOpen.Play();
            } else if (window.IsShown()) {
                SetOperationGuide(background, OperationGuide::Answer);
                background.SetCountdown(kQuestionSeconds);
                zel_log_info("CardEntry", "the question takes the answer");
                runner.ChangeStep(QuestionStep::Choosing);
            }
            return std::nullopt;
        case QuestionStep::Choosing: {
            LightStartLampOnly();
            const bool timeUp = background.IsCountdownOver();
            if (timeUp || (IsStartPressed() && window.GetChoice() != YesNoChoice::None)) {
                if (timeUp)
                    window.SetChoice(YesNoChoice::No);
                window.Close();
                SetOperationGuide(background, OperationGuide::SignedIn);
                background.StopCountdown();
                TurnButtonLampsOff();
                (window.GetChoice() == YesNoChoice::Yes ? EntrySound::kDecide : EntrySound::kCancel).Play();
                runner.ChangeStep(QuestionStep::Closing);
            } else if (IOUtility::IsKnobTurnedLeft(IO::Knob::Both)) {
                window.SetChoice(YesNoChoice::Yes);
            } else if (IOUtility::IsKnobTurnedRight(IO::Knob::Both)) {
                window.SetChoice(YesNoChoice::No);
            }
            return std::nullopt;
        }
        case QuestionStep::Closing:
            if (window.IsClosed())
                runner.ChangeStep(QuestionStep::Closed);
            return std::nullopt;
        case QuestionStep::Closed:
            if (first) {
                EntrySound::kWindowClose.Play();
                return std::nullopt;
            }
            return window.GetChoice();
    }
    return std::nullopt;
}

}  // namespace scene
