/*
 * Checks that waiting for the card manager leaves the stepped clock where it was when the pending
 * operation is none or numbered 9, and that none is pending afterwards.
 */
#include "network/service/library_calls.h"

#include <gtest/gtest.h>

#include "host/zel/time.h"

namespace {

TEST(WaitCardManagerIdle, ReturnsWithinTheFrameWhenNoRequestIsRunning) {
    const zel::SteppedClock clock;
    constexpr auto kUnknownOperation = static_cast<network::CardMngOperation>(9);
    for (const network::CardMngOperation pending : {network::CardMngOperation::None, kUnknownOperation}) {
        CardMngPendingOperation() = pending;
        const auto before = zel::Now();
        WaitCardManagerIdle();
        EXPECT_EQ(zel::Now(), before) << static_cast<int>(pending);
        EXPECT_EQ(CardMngPendingOperation(), network::CardMngOperation::None);
    }
}

}  // namespace
