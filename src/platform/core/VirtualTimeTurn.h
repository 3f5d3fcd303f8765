#pragma once
// One thread's turn to run in virtual time. Exactly one thread runs at a time, so the thread that hands
// the baton over grants the next holder's turn and then waits for its own. The wait sleeps at once on a
// futex word and never spins: a waiter that spun or yielded would only keep the processor from the thread
// it waits for, and on a busy machine a yield can give it away for a whole time slice.

#include <atomic>
#include <cstdint>

namespace platform::virtualTime {

class Turn {
public:
    // Lets the owner run once; any thread.
    void grant();
    // Blocks the owner until its turn has been granted, and takes it. Owner only.
    void await();

private:
    // 0: not granted; 1: granted; 2: not granted and the owner sleeps on the word.
    std::atomic<std::uint32_t> word{0};
};

// Keeps every thread of the process, and those it makes later, on the processor the calling thread runs
// on. A process in virtual time never runs two threads at once, and a hand-over between threads on one
// processor is a plain switch, where one to another processor waits for that processor to wake up or
// to become free. Done once per process; a failure leaves the threads where they are.
void keepProcessOnOneProcessor();

}  // namespace platform::virtualTime
