/*
 * Runs queued blocks on threads that are added on demand and then wait for more work. The mutex
 * guards the queue, the idle count and the slots, and is released while a block runs, so blocks
 * may post further blocks. After shutdown, post discards its block.
 */
#include "platform/core/RealTimeWorkerPool.h"

namespace platform::realTime {

void WorkerPool::post(Block block) {
    std::unique_lock lock(mutex);
    if (shutdown) {
        lock.unlock();
        return;
    }
    queue.push_back(std::move(block));
    // A notified worker still counts as idle until it wakes, so the queue length is compared with
    // idle: two queued blocks and one idle worker start a second worker.
    if (static_cast<int>(queue.size()) > idle && static_cast<int>(workers.size()) < kMaxWorkers)
        spawnLocked();
    wake.notify_one();
}

int WorkerPool::workerCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(workers.size());
}

void WorkerPool::spawnLocked() {
    auto slot = std::make_unique<Slot>();
    Slot* raw = slot.get();
    workers.push_back(std::move(slot));
    raw->thread = std::thread(&WorkerPool::workerMain, shared_from_this(), raw);
}

void WorkerPool::workerMain(std::shared_ptr<WorkerPool> self, Slot* slot) {
    std::unique_lock lock(self->mutex);
    for (;;) {
        while (self->queue.empty() && !self->shutdown) {
            slot->busy = false;
            ++self->idle;
            self->wake.wait(lock);
            --self->idle;
            slot->busy = true;
        }
        if (self->queue.empty()) return;
        Block block = std::move(self->queue.front());
        self->queue.pop_front();
        lock.unlock();
        block();
        block = nullptr;
        lock.lock();
    }
}

void WorkerPool::shutDown() {
    std::deque<Block> dropped;
    std::vector<std::thread> idleThreads;
    {
        std::lock_guard lock(mutex);
        shutdown = true;
        dropped.swap(queue);
        for (auto& slot : workers) {
            if (!slot->thread.joinable()) continue;
            // A slot is not busy only while its worker waits. With the queue emptied, that worker
            // returns once woken, so joining it is short.
            if (slot->busy) {
                slot->thread.detach();
            } else {
                idleThreads.push_back(std::move(slot->thread));
            }
        }
        wake.notify_all();
    }
    for (auto& thread : idleThreads) thread.join();
}

}  // namespace platform::realTime
