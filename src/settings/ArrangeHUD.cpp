#include "settings/ArrangeHUD.h"

#include "base/Languages.h"
#include "platform/api/OwnWindows.h"
#include "platform/api/Screens.h"
#include "platform/api/ServiceSlot.h"
#include "platform/ui/FloatingPanel.h"
#include "settings/ArrangeView.h"
#include "settings/PushButton.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {
constexpr int kStatusBarLevel = 25;
}  // namespace

// The overlay's window: a borderless panel at the status bar's level, on every space, that can become
// key (so that Return reaches the Done button) without activating the program, and never main.
class ArrangePanel : public platform::ui::FloatingPanel {
public:
    ArrangePanel()
        : FloatingPanel(QStringLiteral("overlay"), platform::OwnWindowKind::overlay, kStatusBarLevel) {
        setCornerRadius(ArrangeView::cornerRadius);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        auto* view = qobject_cast<ArrangeView*>(contentView());
        if (view && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            view->doneButton()->click();
            return;
        }
        FloatingPanel::keyPressEvent(event);
    }
};

ArrangeHUD& ArrangeHUD::shared() {
    static ArrangeHUD instance;
    return instance;
}

ArrangeHUD::~ArrangeHUD() = default;

std::unique_ptr<ArrangePanel> ArrangeHUD::makePanel() {
    // The window must go before the application object does, which ends before this instance.
    qAddPostRoutine([] { ArrangeHUD::shared().panel.reset(); });
    auto made = std::make_unique<ArrangePanel>();
    made->setFrame(QRectF(0, 0, width, 150));
    return made;
}

platform::ui::FloatingPanel* ArrangeHUD::window() const { return panel.get(); }

bool ArrangeHUD::isVisible() const { return panel && panel->isVisible(); }

QPointF ArrangeHUD::origin(const QRectF& near, const QRectF& screen, double height) {
    // Centred under the rectangle, kept inside the screen's sides; on a screen too narrow for both
    // margins the right-hand one wins.
    const double x = std::min(std::max(screen.left() + screenMargin, near.center().x() - width / 2),
                              screen.right() - width - screenMargin);
    return QPointF(x, near.top() - height - gapBelow);
}

void ArrangeHUD::done() {
    if (onDone) onDone();
}

void ArrangeHUD::show(const QRectF& near) {
    present(near);
    panel->makeKeyAndOrderFront();
    // The panel itself has the keyboard (Return presses Done there); no control takes the focus, and
    // shows its ring, until the user tabs to it.
    panel->setFocus(Qt::OtherFocusReason);
}

void ArrangeHUD::present(const QRectF& near) {
    shownNear = near;
    auto* view = new ArrangeView([this] { done(); });
    view->setLayoutDirection(LanguageManager::shared().isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    const double height = std::max<double>(minimumHeight, view->fittingHeight());
    if (!panel) {
        panel = makePanel();
        panel->setDescription([this] {
            auto* content = panel ? qobject_cast<ArrangeView*>(panel->contentView()) : nullptr;
            return content ? content->describe() : QJsonObject();
        });
        // The content's colours are the appearance's: a switch while the overlay shows makes it anew
        // where it stands.
        if (platform::OwnWindows::isInstalled()) {
            QObject::connect(&platform::OwnWindows::shared(), &platform::OwnWindows::appearanceChanged,
                             panel.get(), [this] {
                                 if (isVisible()) present(shownNear);
                             });
        }
    }
    panel->setContentView(view);
    panel->setContentSize(QSizeF(width, height));
    if (platform::Screens::isInstalled()) {
        platform::Screens& screens = platform::Screens::shared();
        std::optional<QRectF> frame;
        for (const platform::Screen& screen : screens.screens()) {
            if (screen.frame.intersects(near)) {
                frame = screen.frame;
                break;
            }
        }
        if (!frame) {
            if (const std::optional<platform::Screen> main = screens.mainScreen()) frame = main->frame;
        }
        if (frame) panel->setFrameOrigin(origin(near, *frame, height));
    }
}

void ArrangeHUD::hide() {
    if (panel) panel->orderOut();
}
