// SerialQueue: its blocks run one after another on global-queue workers. One worker drains the queue
// while it has blocks, so a block that sleeps holds back the blocks queued after it.

#include "platform/api/Time.h"

#include <deque>
#include <mutex>

namespace platform {

struct SerialQueue::State {
    std::mutex mutex;
    std::deque<Block> blocks;
    bool draining = false;
};

SerialQueue::SerialQueue() : state(std::make_shared<State>()) {}

SerialQueue::~SerialQueue() = default;

void SerialQueue::async(Block block) {
    {
        std::lock_guard lock(state->mutex);
        state->blocks.push_back(std::move(block));
        if (state->draining) return;
        state->draining = true;
    }
    // The drain holds the state, so blocks queued before the queue goes still run.
    globalQueue::async([state = state] {
        for (;;) {
            Block next;
            {
                std::lock_guard lock(state->mutex);
                if (state->blocks.empty()) {
                    state->draining = false;
                    return;
                }
                next = std::move(state->blocks.front());
                state->blocks.pop_front();
            }
            next();
        }
    });
}

}  // namespace platform
