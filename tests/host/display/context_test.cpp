#include "host/display/context.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/sandbox.h"

namespace display {
namespace {

/// A context that the system always lets any thread make current, as a driver does that checks nothing.
class LenientContext final : public Context {
public:
    bool madeCurrent = true;

protected:
    bool MakeCurrent() override { return madeCurrent; }
    void ReleaseCurrent() override {}
};

TEST(Context, OneThreadAtATimeHoldsItAndAnotherTakesItOnlyOnceItIsGivenUp) {
    const test::LogCapture log;
    LenientContext context;
    EXPECT_FALSE(context.IsCurrentHere());
    ASSERT_TRUE(context.Attach());
    EXPECT_TRUE(context.Attach());
    EXPECT_TRUE(context.IsCurrentHere());
    std::thread([&] {
        EXPECT_FALSE(context.Attach());
        EXPECT_FALSE(context.IsCurrentHere());
        // Giving up a context that the thread does not hold leaves the holder as it was.
        context.Detach();
    }).join();
    EXPECT_TRUE(context.IsCurrentHere());
    EXPECT_EQ(log.Count("another thread holds current"), 1);

    context.Detach();
    EXPECT_FALSE(context.IsCurrentHere());
    std::thread([&] {
        EXPECT_TRUE(context.Attach());
        EXPECT_TRUE(context.IsCurrentHere());
        context.Detach();
    }).join();

    // One that the system does not make current is nobody's.
    context.madeCurrent = false;
    EXPECT_FALSE(context.Attach());
    EXPECT_FALSE(context.IsCurrentHere());
    context.madeCurrent = true;
    std::thread([&] { EXPECT_TRUE(context.Attach()); }).join();
    EXPECT_FALSE(context.IsCurrentHere());
}

}  // namespace
}  // namespace display
