// A call that may hang (a module call against a router that does not
// answer) made with a time limit. Such calls cannot be cancelled: at the
// limit the call is left running on a thread of its own and the caller
// goes on without its result.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace wr745n::host {

// Runs `call` on a thread of its own and waits at most `limit` for it.
// Its result, or nullopt when the limit came first. Then the call still
// runs, on whatever it was given: its thread keeps its own result, but the
// caller must not free what the call uses (a process then ends with _exit
// rather than unwind under it).
template <typename Result>
std::optional<Result> CallWithDeadline(std::function<Result()> call,
                                       std::chrono::steady_clock::duration limit) {
    // Shared with the call's thread, which may outlive this function.
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    const auto shared = std::make_shared<Shared>();
    std::thread worker([shared, call = std::move(call)] {
        Result result = call();
        const std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->done.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, limit, [&] { return shared->result.has_value(); })) {
        lock.unlock();
        worker.detach();
        return std::nullopt;
    }
    std::optional<Result> result = std::move(shared->result);
    lock.unlock();
    worker.join();
    return result;
}

}  // namespace wr745n::host
