#pragma once
// The main-thread object of real time: blocks posted to it from any thread run on the main thread, in
// the order they were posted, in every run-loop mode (also inside a nested loop).

#include "platform/api/Time.h"

#include <QObject>

namespace platform::realTime {

class MainContext : public QObject {
public:
    // Any thread.
    void post(Block block);

    bool event(QEvent* event) override;
};

}  // namespace platform::realTime
