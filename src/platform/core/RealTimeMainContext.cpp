#include "platform/core/RealTimeMainContext.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform::realTime {

namespace {

// Qt is not built with the thread sanitizer, so the hand-over of a posted event from the posting thread
// to the main thread is invisible to it. The event is our own object; these annotations state the order
// that Qt's posted-event queue guarantees.
void handedOver(void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(event);
#else
    (void)event;
#endif
}

void takenOver(void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(event);
#else
    (void)event;
#endif
}

class PostedBlock : public QEvent {
public:
    explicit PostedBlock(Block block) : QEvent(type()), block(std::move(block)) {}
    ~PostedBlock() override { takenOver(this); }

    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    Block block;
};

}  // namespace

void MainContext::post(Block block) {
    auto* event = new PostedBlock(std::move(block));
    handedOver(event);
    QCoreApplication::postEvent(this, event);
}

bool MainContext::event(QEvent* event) {
    takenOver(event);  // before the first read; for an event that is not ours it does nothing
    if (event->type() != PostedBlock::type()) return QObject::event(event);
    Block block = std::move(static_cast<PostedBlock*>(event)->block);
    if (block) block();
    return true;
}

}  // namespace platform::realTime
