#pragma once
// The global queue of real time: a pool of worker threads. A new worker starts whenever a block is queued
// and no worker is idle (at most 64), so no block waits behind another block's sleep. Workers keep the
// pool alive, so a worker still busy when its source goes finishes safely.

#include "platform/api/Time.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::realTime {

class WorkerPool : public std::enable_shared_from_this<WorkerPool> {
public:
    static constexpr int kMaxWorkers = 64;

    void post(Block block);
    // Drops the queued blocks, ends the idle workers and lets busy ones end after their block.
    void shutDown();
    int workerCount() const;

private:
    struct Slot {
        std::thread thread;
        bool busy = true;
    };

    void spawnLocked();
    static void workerMain(std::shared_ptr<WorkerPool> self, Slot* slot);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Block> queue;
    std::vector<std::unique_ptr<Slot>> workers;
    int idle = 0;
    bool shutdown = false;
};

}  // namespace platform::realTime
