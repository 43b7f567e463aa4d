#pragma once
// Work on a list of items on several threads, handed on in list order:
// produce(i) runs on a pool of up to `jobs` worker threads (workerCount in
// parallel.h), consume(i, result) on the calling thread for i = 0, 1, 2, ...
//
// A worker takes a run of items at a time: one while items take long, more
// (up to kMaxRun) once they prove quick, so that a list of tiny items does
// not pay a thread handoff each. At most 2 x jobs x run results wait for the
// consumer, so memory stays bounded whatever the length of the list; a run
// grows only for items that take microseconds, which cannot be large.
//
// An error of produce(i) is raised when the consumer reaches item i, as a
// loop on one thread would raise it; the pool is stopped and joined first.
// consume may throw, or return false to stop early (cancel); runInOrder
// then returns false once the workers have stopped.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace pelko {

namespace ordered_pipeline {
inline constexpr int kMaxRun = 32;
// Items quicker than this on average make the next run longer, items
// slower than kSlowItem shorter.
inline constexpr std::chrono::microseconds kQuickItem{20};
inline constexpr std::chrono::microseconds kSlowItem{200};
}  // namespace ordered_pipeline

template <class T, class Produce, class Consume>
bool runInOrder(int count, int jobs, Produce produce, Consume consume)
{
    using namespace ordered_pipeline;
    jobs = std::min(jobs, count);
    if (jobs <= 1) {
        for (int i = 0; i < count; ++i) {
            T value = produce(i);
            if (!consume(i, std::move(value)))
                return false;
        }
        return true;
    }
    struct Slot {
        std::optional<T> value;
        std::exception_ptr error;
        bool ready = false;
    };
    const int capacity = 2 * jobs * kMaxRun;
    std::vector<Slot> slots(static_cast<std::size_t>(capacity));
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;      // the next item a worker takes
    int consumed = 0;  // items taken by the consumer
    int run = 1;       // items a worker takes at once
    bool stop = false;
    auto room = [&] { return consumed + 2 * jobs * run - next; };

    auto work = [&] {
        std::vector<Slot> results;
        for (;;) {
            int first, taken;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || room() > 0; });
                if (stop || next >= count)
                    return;
                first = next;
                taken = std::min({run, count - next, room()});
                next += taken;
            }
            results.clear();
            results.resize(static_cast<std::size_t>(taken));
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < taken; ++k) {
                Slot& result = results[static_cast<std::size_t>(k)];
                try {
                    result.value.emplace(produce(first + k));
                } catch (...) {
                    result.error = std::current_exception();
                }
                result.ready = true;
            }
            const auto perItem = (std::chrono::steady_clock::now() - start) / taken;
            {
                std::lock_guard lock(mutex);
                for (int k = 0; k < taken; ++k)
                    slots[static_cast<std::size_t>((first + k) % capacity)] =
                        std::move(results[static_cast<std::size_t>(k)]);
                if (perItem < kQuickItem)
                    run = std::min(kMaxRun, run * 2);
                else if (perItem > kSlowItem)
                    run = 1;
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(jobs));
    auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : pool) t.join();
        pool.clear();
    };
    try {
        for (int t = 0; t < jobs; ++t) pool.emplace_back(work);
        std::vector<Slot> ready;
        for (int i = 0; i < count;) {
            ready.clear();
            {
                // every result ready from item i on, in one handoff
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return slots[static_cast<std::size_t>(i % capacity)].ready; });
                for (int j = i; j < count; ++j) {
                    Slot& s = slots[static_cast<std::size_t>(j % capacity)];
                    if (!s.ready)
                        break;
                    ready.push_back(std::move(s));
                    s = Slot();
                }
                consumed = i + int(ready.size());
            }
            changed.notify_all();
            for (Slot& slot : ready) {
                if (slot.error)
                    std::rethrow_exception(slot.error);
                if (!consume(i, std::move(*slot.value))) {
                    finish();
                    return false;
                }
                ++i;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}

}  // namespace pelko
