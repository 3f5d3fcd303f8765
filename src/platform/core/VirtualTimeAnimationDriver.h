#pragma once
// Drives Qt's animations from the virtual clock, so that fades and frame animations end in virtual time.

#include <QAnimationDriver>

#include <functional>

namespace platform::virtualTime {

class AnimationDriver final : public QAnimationDriver {
public:
    // `clockMs` answers the virtual clock in milliseconds.
    explicit AnimationDriver(std::function<qint64()> clockMs);

    // Milliseconds of virtual time since the driver started, as Qt's own driver counts them.
    qint64 elapsed() const override;
    // Advances the running animations to the clock's present instant.
    void tick();

protected:
    void start() override;

private:
    std::function<qint64()> clockMs;
    qint64 startedAt = 0;
};

}  // namespace platform::virtualTime
