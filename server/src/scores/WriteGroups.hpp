#pragma once

#include "scores/ScoreStore.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <utility>

namespace scores {

/// The queue behind a store's group commit: callers hand in writes and wait, one writer thread
/// takes every write waiting at that moment (up to a group's size), commits them together and
/// answers each caller only then. Both storage backends commit this way.
template <class Job> class WriteGroups {
  public:
    /// A write and the answer its caller waits for.
    struct Pending {
        Job job;
        std::promise<void> done;
    };

    explicit WriteGroups(std::size_t maxGroup) : maxGroup_(maxGroup) {}

    /// Queues `job` and waits until the writer has committed it (or set its error, which is
    /// thrown here); throws StoreError once the store is closing.
    void run(Job job)
    {
        std::future<void> done;
        {
            std::lock_guard lock(mutex_);
            if (closing_) {
                throw StoreError("the store is closing");
            }
            queue_.push_back(Pending{std::move(job), {}});
            done = queue_.back().done.get_future();
        }
        ready_.notify_one();
        done.get();
    }

    /// The writer's next group, waiting for one; empty once the store closes and nothing waits.
    std::deque<Pending> takeGroup()
    {
        std::deque<Pending> group;
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        while (!queue_.empty() && group.size() < maxGroup_) {
            group.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        return group;
    }

    /// Takes no more writes; what waits is still handed to the writer.
    void close()
    {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        ready_.notify_all();
    }

  private:
    const std::size_t maxGroup_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Pending> queue_;
    bool closing_ = false;
};

} // namespace scores
