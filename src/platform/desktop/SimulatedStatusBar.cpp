/*
 * Serves status items whose properties are all read from and written to the desktop's model under
 * a window number. Creating an item registers it there and yields that number, which the item
 * shares with its button. An item leaves the model once, either through removeStatusItem or when
 * its last owner lets go of it. Items hold a weak reference to the bar's lifetime token, because
 * their reference to the model may dangle after the desktop has gone.
 */
#include "platform/desktop/SimulatedStatusBar.h"

namespace platform::desktop {

namespace {

// Holds no look of its own: each setter edits the model's entry in place, and each getter reads it
// back from there.
class Button : public StatusBarButton {
public:
    Button(DesktopModel& model, quint32 window) : model(model), window(window) {}

    void setImage(const QImage& image) override {
        model.updateOwnItemLook(window, [&](ItemLook& look) { look.image = image; });
    }
    QImage image() const override { return model.ownItemLook(window).image; }
    void setImageIsTemplate(bool isTemplate) override {
        model.updateOwnItemLook(window, [&](ItemLook& look) { look.imageIsTemplate = isTemplate; });
    }
    bool imageIsTemplate() const override { return model.ownItemLook(window).imageIsTemplate; }
    void setTitle(const QString& title) override {
        model.updateOwnItemLook(window, [&](ItemLook& look) { look.title = title; });
    }
    QString title() const override { return model.ownItemLook(window).title; }
    void setToolTip(const QString& toolTip) override { model.setOwnItemToolTip(window, toolTip); }
    QString toolTip() const override { return model.ownItemToolTip(window); }
    void setAppearsDisabled(bool disabled) override {
        model.updateOwnItemLook(window, [&](ItemLook& look) { look.appearsDisabled = disabled; });
    }
    bool appearsDisabled() const override { return model.ownItemLook(window).appearsDisabled; }
    void setAction(std::function<void()> action) override {
        model.setOwnItemAction(window, std::move(action));
    }
    void setSendActionOn(std::uint64_t mask) override { model.setOwnItemSendActionOn(window, mask); }
    std::optional<QRectF> windowFrame() const override { return model.ownItemFrameInScreen(window); }
    void performClick() override { model.performClick(window); }

private:
    DesktopModel& model;
    quint32 window;
};

class Item : public StatusItem {
public:
    Item(DesktopModel& model, double length, std::weak_ptr<int> lifetime)
        : model(model),
          window(model.createOwnItem(length)),
          ownButton(model, window),
          lifetime(std::move(lifetime)) {}
    ~Item() override {
        // An item removed earlier must not be removed again, and with the token expired the model
        // may no longer exist.
        if (!removed && !lifetime.expired()) model.removeOwnItem(window);
    }

    double length() const override { return model.ownItemLength(window); }
    void setLength(double length) override { model.setOwnItemLength(window, length); }
    QString autosaveName() const override { return model.ownItemAutosaveName(window); }
    void setAutosaveName(const QString& name) override { model.setOwnItemAutosaveName(window, name); }
    bool isVisible() const override { return model.ownItemVisible(window); }
    void setVisible(bool visible) override { model.setOwnItemVisible(window, visible); }
    // Null once the item has been removed, so callers have to check it; a pointer obtained earlier
    // lives only as long as the item.
    StatusBarButton* button() override { return removed ? nullptr : &ownButton; }
    void setMenu(std::shared_ptr<Menu> menu) override { model.setOwnItemMenu(window, std::move(menu)); }
    std::shared_ptr<Menu> menu() const override { return model.ownItemMenu(window); }

    void remove() {
        if (removed) return;
        // Marks the item first, which makes a second call and the destructor leave the model
        // alone.
        removed = true;
        model.removeOwnItem(window);
    }

private:
    DesktopModel& model;
    // Has to stay declared before ownButton: members are initialised in declaration order, and the
    // button copies this number.
    quint32 window;
    Button ownButton;
    std::weak_ptr<int> lifetime;
    bool removed = false;
};

}  // namespace

std::shared_ptr<StatusItem> SimulatedStatusBar::statusItem(double length) {
    // Passed as weak, since a strong reference in an item would keep the token from ever expiring
    // while that item lives.
    return std::make_shared<Item>(model, length, std::weak_ptr<int>(lifetime));
}

void SimulatedStatusBar::removeStatusItem(const std::shared_ptr<StatusItem>& item) {
    // A null pointer or an item of another implementation fails the cast and is ignored.
    if (auto* own = dynamic_cast<Item*>(item.get())) own->remove();
}

}  // namespace platform::desktop
