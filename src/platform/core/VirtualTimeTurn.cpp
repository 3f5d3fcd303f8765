#include "platform/core/VirtualTimeTurn.h"

#include <dirent.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace platform::virtualTime {

namespace {

constexpr std::uint32_t kNotGranted = 0;
constexpr std::uint32_t kGranted = 1;
constexpr std::uint32_t kSleeping = 2;

std::uint32_t* address(std::atomic<std::uint32_t>& word) { return reinterpret_cast<std::uint32_t*>(&word); }

void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected) {
    ::syscall(SYS_futex, address(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void futexWakeOne(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, address(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace

void Turn::grant() {
    // The release pairs with the owner's acquire, so everything before the hand-over is seen after it.
    if (word.exchange(kGranted, std::memory_order_release) == kSleeping) futexWakeOne(word);
}

void Turn::await() {
    for (;;) {
        std::uint32_t seen = kGranted;
        if (word.compare_exchange_strong(seen, kNotGranted, std::memory_order_acquire)) return;
        // Not granted yet: mark the owner as sleeping, unless the grant came in between.
        if (seen == kNotGranted && !word.compare_exchange_strong(seen, kSleeping)) continue;
        // Returns at once when the word is no longer "sleeping".
        futexWait(word, kSleeping);
    }
}

void keepProcessOnOneProcessor() {
    static std::once_flag once;
    std::call_once(once, [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        int chosen = ::sched_getcpu();
        if (chosen < 0 || chosen >= CPU_SETSIZE || !CPU_ISSET(chosen, &allowed)) {
            chosen = -1;
            for (int cpu = 0; cpu < CPU_SETSIZE && chosen < 0; ++cpu) {
                if (CPU_ISSET(cpu, &allowed)) chosen = cpu;
            }
            if (chosen < 0) return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(chosen, &one);
        // The threads there are now; a thread made later inherits the mask of the thread that makes it.
        DIR* tasks = ::opendir("/proc/self/task");
        if (tasks == nullptr) {
            ::sched_setaffinity(0, sizeof one, &one);
            return;
        }
        while (const dirent* entry = ::readdir(tasks)) {
            char* end = nullptr;
            const long tid = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || tid <= 0) continue;
            ::sched_setaffinity(static_cast<pid_t>(tid), sizeof one, &one);
        }
        ::closedir(tasks);
    });
}

}  // namespace platform::virtualTime
