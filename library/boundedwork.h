#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Work on a file system that may not answer (a hung network mount: its folders and files block
// every call that touches them, for as long as it hangs) is run on a thread of its own, and the
// caller waits for it no longer than its bound: the result when the work ended in time, none
// otherwise. Work that overran its bound finishes whenever the file system lets it, on its own
// thread, and its result is dropped; it must therefore own everything it touches (capture by
// value).
template <typename Work>
auto RunWithin(std::chrono::milliseconds bound, Work work) -> std::optional<decltype(work())>
{
    using Result = decltype(work());
    struct CShared
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto shared = std::make_shared<CShared>();
    std::thread([shared, work = std::move(work)]() mutable {
        Result result = work();
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->result = std::move(result);
        shared->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->done.wait_for(lock, bound, [&shared] { return shared->result.has_value(); });
    return std::move(shared->result);
}
