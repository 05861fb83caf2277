/*
 * Drives a PinDialog frame by frame with a real PinInput and a fake view, and checks its events,
 * the wiped digits and the count of rejections. Digits go straight into the shared entry between
 * two frames, so the dialog notices a full entry only in its next Update, whose return value
 * carries the event. The view's flags steer when typing opens and when time runs out.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "ui/pay/digit_entry.h"
#include "ui/pin/pin_dialog.h"

namespace {

// Plays the screen: a test sets the two flags, and the attempt numbers that the dialog announces
// are kept in order, starting at 0.
class FakeView final : public ui::IPinDialogView {
public:
    void BeginAttempt(std::uint32_t attempt) override { attempts.push_back(attempt); }
    bool IsReady() const override { return ready; }
    bool IsTimeUp() const override { return timeUp; }

    std::vector<std::uint32_t> attempts;
    bool ready = true;
    bool timeUp = false;
};

constexpr std::uint32_t kAttempts = 3;

class PinDialogTest : public testing::Test {
protected:
    // May be called again in the same test to begin a new run on the same entry and view.
    void Start(bool atOnce = false) { dialog.Start(pin, view, {.attempts = kAttempts, .takeDigitsAtOnce = atOnce}); }

    /// Runs frames until the digits are taken, types them and gives the event of the next frame.
    ui::PinDialog::Event TypeInto(std::string_view digits) {
        dialog.Update();
        // The limit of ten frames ends the wait for a dialog that does not open its entry, where
        // an open loop would hang the test.
        for (int frame = 0; frame < 10 && !dialog.IsTyping(); ++frame)
            dialog.Update();
        for (const char digit : digits)
            pin.Append(digit);
        return dialog.Update();
    }

    PinInput pin;
    FakeView view;
    ui::PinDialog dialog;
};

TEST_F(PinDialogTest, ThreeWrongPinsEndTheDialog) {
    Start();
    for (std::uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
        ASSERT_EQ(TypeInto("1234"), ui::PinDialog::Event::Typed) << attempt;
        EXPECT_EQ(pin.GetDigits(), "1234");
        // Reject tells whether another attempt is left: true, true and then false for the three
        // attempts.
        EXPECT_EQ(dialog.Reject(), attempt + 1 < kAttempts) << attempt;
        EXPECT_FALSE(pin.IsActive());
    }
    dialog.Update();
    EXPECT_TRUE(dialog.IsOver());
    EXPECT_EQ(dialog.GetRejectedCount(), kAttempts);
    EXPECT_EQ(view.attempts, (std::vector<std::uint32_t>{0, 1, 2}));
    // Every attempt starts the entry anew.
    EXPECT_EQ(pin.GetEntryCount(), 1u);
}

TEST_F(PinDialogTest, TakesDigitsOnlyOnceTheViewIsReady) {
    view.ready = false;
    Start();
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(dialog.Update(), ui::PinDialog::Event::None);
    EXPECT_FALSE(pin.IsActive());
    view.ready = true;
    dialog.Update();
    EXPECT_TRUE(pin.IsActive());

    // Taken at once, the digits are open from the attempt's first frame, ready or not.
    view.ready = false;
    Start(true);
    dialog.Update();
    EXPECT_TRUE(pin.IsActive());
}

TEST_F(PinDialogTest, TimeUpWinsOverAFullEntry) {
    Start();
    // No digits are typed yet; this only brings the dialog to the typing state, so that the full
    // entry and the timeout meet in one Update.
    ASSERT_EQ(TypeInto(""), ui::PinDialog::Event::None);
    for (const char digit : std::string_view("9876"))
        pin.Append(digit);
    view.timeUp = true;
    EXPECT_EQ(dialog.Update(), ui::PinDialog::Event::TimedOut);
    // The timeout is reported once, although view.timeUp is still true.
    EXPECT_EQ(dialog.Update(), ui::PinDialog::Event::None);
    EXPECT_FALSE(dialog.IsTyping());
}

TEST_F(PinDialogTest, ACancelWipesTheDigits) {
    Start();
    // Two digits do not fill the entry, so no Typed event comes and the cancel meets a half-typed
    // PIN.
    ASSERT_EQ(TypeInto("24"), ui::PinDialog::Event::None);
    dialog.Cancel();
    EXPECT_EQ(pin.GetDigitCount(), 0u);
    EXPECT_FALSE(pin.IsActive());
    dialog.Update();
    EXPECT_TRUE(dialog.IsOver());
}

TEST_F(PinDialogTest, TypesAgainInTheSameAttempt) {
    Start();
    ASSERT_EQ(TypeInto("1357"), ui::PinDialog::Event::Typed);
    // Unlike Reject, this empties the entry without counting a rejection or announcing an attempt,
    // so view.attempts stays at {0}.
    dialog.TypeAgain();
    EXPECT_EQ(pin.GetDigitCount(), 0u);
    for (const char digit : std::string_view("1357"))
        pin.Append(digit);
    EXPECT_EQ(dialog.Update(), ui::PinDialog::Event::Typed);
    EXPECT_EQ(view.attempts, std::vector<std::uint32_t>{0});
    EXPECT_EQ(dialog.GetRejectedCount(), 0u);
}

}  // namespace
