// LocalSocialSdk: immediate initialization with its callback called once, and activation
// counting that ignores activations before Init.
#include <gtest/gtest.h>

#include "engine/platform/local_social_sdk.h"
#include "tests/engine/platform/log_capture.h"

namespace {

using engine::LocalSocialSdk;
using engine::LogLevel;
using platform_test::LogCapture;

TEST(LocalSocialSdk, InitCompletesAtOnceAndCallsItsCallbackOnce) {
    LogCapture log;
    LocalSocialSdk sdk;
    int calls = 0;
    bool initializedInCallback = false;
    sdk.Init([&] {
        ++calls;
        initializedInCallback = sdk.IsInitialized();
        sdk.ActivateApp();  // the usual thing to do once ready
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(initializedInCallback);
    EXPECT_EQ(sdk.ActivationCount(), 1);
    sdk.ActivateApp();
    EXPECT_EQ(calls, 1) << "not called again by later calls";

    // A second Init calls its own callback once and leaves the first one alone.
    int secondCalls = 0;
    sdk.Init([&] { ++secondCalls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(sdk.ActivationCount(), 2) << "Init again does not reset the count";
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
}

TEST(LocalSocialSdk, InitWithoutCallbackStillInitializes) {
    LogCapture log;
    LocalSocialSdk sdk;
    sdk.Init({});
    EXPECT_TRUE(sdk.IsInitialized());
}

TEST(LocalSocialSdk, ActivationsBeforeInitAreIgnoredWithAWarning) {
    LogCapture log;
    LocalSocialSdk sdk;
    sdk.ActivateApp();
    sdk.ActivateApp();
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(sdk.ActivationCount(), 0);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    sdk.Init({});
    for (int i = 0; i < 3; ++i) {
        sdk.ActivateApp();
    }
    EXPECT_EQ(sdk.ActivationCount(), 3);
}

}  // namespace
