#include "library/boundedwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;

TEST(BoundedWorkTest, WorkThatEndsInTimeGivesItsResult)
{
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::string> result =
        RunWithin(milliseconds(5000), [] { return std::string("done"); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "done");
    EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(2000))
        << "not a wait for the whole bound";
}

// Work that does not end (a call on a mount that hangs, stood in for by a wait for a promise)
// is waited for no longer than its bound; it finishes on its own thread later, and its result
// goes nowhere.
TEST(BoundedWorkTest, WorkThatOverrunsItsBoundGivesNothingAndFinishesOnItsOwn)
{
    auto release = std::make_shared<std::promise<void>>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::shared_future<void> released = release->get_future().share();
    const auto started = std::chrono::steady_clock::now();
    const std::optional<int> result = RunWithin(milliseconds(100), [released, finished] {
        released.wait();
        *finished = true;
        return 7;
    });
    EXPECT_FALSE(result.has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(2000));
    EXPECT_FALSE(*finished);

    release->set_value();
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
    while (!*finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(5));
    EXPECT_TRUE(*finished);
}

} // namespace
