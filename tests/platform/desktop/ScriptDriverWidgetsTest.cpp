// What a script does to Brisel's own windows: clicks at a global point reach the widget there, `ui click`
// and `ui set` reach widgets by object name (and refuse values that do not fit), a tile drag carries its
// text to the drop target, and a window dumps as its named widgets.

#include "platform/desktop/ScriptWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace platform::desktop {
namespace {

namespace sw = scriptWidgets;

// A drop target that keeps what was dropped on it.
class DropTarget : public QLabel {
public:
    // A QWidget gets no drag events until this flag is set, so without it neither handler below
    // would run.
    DropTarget() { setAcceptDrops(true); }
    QString dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // In Qt's drag protocol a target must accept the enter before it is given the drop; a drag
        // without text is left unaccepted.
        if (event->mimeData()->hasText()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override { dropped = event->mimeData()->text(); }
};

// A control known only by its user property, as the view kit's switch is.
class Switch : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn USER true)
public:
    bool isOn() const { return on; }
    // Written through the meta-object, as the property marked USER. It sends no signal, so the
    // test reads the result back with isOn().
    void setOn(bool value) { on = value; }

private:
    bool on = false;
};

// One real window with ten named children, stacked in the order in which SetUp adds them. The
// window owns the children, so the raw pointers are valid only as long as `window` is. Each test
// gets a fresh fixture, so values and the count of clicks start anew.
class ScriptDriverWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        // Frameless, so that the window's own area and its frame are the same rectangle and the
        // dump can be compared with exactly 400, 200, 300, 300.
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setObjectName(QStringLiteral("settings"));
        window->setWindowTitle(QStringLiteral("Settings"));
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Gives the widget the name by which the script functions find it and hands it to the
        // window: addWidget on an installed layout makes the window its parent. It answers a plain
        // QWidget, hence the casts at the calls, each back to the type just made.
        auto add = [&](QWidget* widget, const char* name) {
            widget->setObjectName(QString::fromLatin1(name));
            widget->setFixedHeight(30);
            layout->addWidget(widget);
            return widget;
        };
        apply = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Apply")), "apply"));
        rehide = static_cast<QCheckBox*>(add(new QCheckBox(QStringLiteral("Hide again")), "autoRehide"));
        interval = static_cast<QSpinBox*>(add(new QSpinBox, "interval"));
        interval->setRange(1, 120);
        language = static_cast<QComboBox*>(add(new QComboBox, "language"));
        // The first entry added to an empty combo box becomes the current one, which is why the
        // dump shows English for an untouched box.
        language->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
        name = static_cast<QLineEdit*>(add(new QLineEdit, "name"));
        size = static_cast<QSlider*>(add(new QSlider(Qt::Horizontal), "size"));
        toggle = static_cast<Switch*>(add(new Switch, "switch"));
        auto* tile = add(new QLabel(QStringLiteral("Wi-Fi")), "tile");
        // The payload of a drag is this property and not the label's text: the drop test expects
        // the identifier, not "Wi-Fi".
        tile->setProperty("dragText", QStringLiteral("com.apple.controlcenter/WiFi"));
        drop = static_cast<DropTarget*>(add(new DropTarget, "drop"));
        auto* hiddenLabel = add(new QLabel(QStringLiteral("secret")), "hiddenLabel");
        // Hidden explicitly before its parent is shown, so window->show() leaves it hidden and the
        // dump has an entry that is not visible.
        hiddenLabel->hide();
        window->setFixedSize(300, 300);
        window->move(400, 200);
        window->show();
        // Lets the layout give the children their places before a test maps their centres to
        // points.
        QApplication::processEvents();
        watchApply();
    }

    void watchApply() {
        // The connection has no context object; it ends with its sender, the button, which goes
        // when the fixture's window does.
        QObject::connect(apply, &QPushButton::clicked, [this] { ++applied; });
    }

    // The global point in the middle of a child.
    QPointF centreOf(QWidget* widget) const {
        // The script functions take desktop points, so the origin is taken off Qt's global point.
        // QRect's centre is a whole point, (149, 14) for a child of 300 by 30, and the half added
        // on return moves it to the middle of that pixel.
        const QPoint p = widget->mapToGlobal(widget->rect().center()) - sw::desktopOrigin();
        return QPointF(p) + QPointF(0.5, 0.5);
    }

    std::unique_ptr<QWidget> window;
    QPushButton* apply = nullptr;
    QCheckBox* rehide = nullptr;
    QSpinBox* interval = nullptr;
    QComboBox* language = nullptr;
    QLineEdit* name = nullptr;
    QSlider* size = nullptr;
    Switch* toggle = nullptr;
    DropTarget* drop = nullptr;
    int applied = 0;
};

TEST_F(ScriptDriverWidgets, ClicksAtAPointReachTheWidgetThere) {
    ASSERT_EQ(sw::windowAt(centreOf(apply)), window.get());
    sw::click(window.get(), centreOf(apply), false, Qt::NoModifier);
    EXPECT_EQ(applied, 1);
    // A check box takes clicks on its box and text, at its left.
    sw::click(window.get(), QPointF(centreOf(rehide).x() - 140, centreOf(rehide).y()), false, Qt::NoModifier);
    // The centre is 149.5 points into the 300-point-wide check box, so 140 less is 9.5 points from
    // its left edge.
    EXPECT_TRUE(rehide->isChecked());
    // A right click does not press a button.
    sw::click(window.get(), centreOf(apply), true, Qt::NoModifier);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(sw::windowAt(QPointF(10, 10)), nullptr);
    // The second argument is a window to look past: with the fixture's window left out, nothing
    // stands at the same point.
    EXPECT_EQ(sw::windowAt(centreOf(apply), window.get()), nullptr);
}

TEST_F(ScriptDriverWidgets, FindsWidgetsByNameAndSetsTheirValues) {
    EXPECT_EQ(sw::widgetNamed(QStringLiteral("interval")), interval);
    // A window is found by its own object name, just as a child is.
    EXPECT_EQ(sw::widgetNamed(QStringLiteral("settings")), window.get());
    EXPECT_EQ(sw::widgetNamed(QStringLiteral("nothing")), nullptr);

    sw::clickWidget(apply);
    EXPECT_EQ(applied, 1);

    struct Case {
        QWidget* widget;
        const char* value;
        const char* refusal;  // nullptr: accepted
    };
    // For the check box, spin box, combo box and switch a refused value follows an accepted one.
    // The values read after the loop thus also show that a refusal changes nothing: "soon" comes
    // after "15", and the spin box still holds 15.
    const Case cases[] = {
        {rehide, "true", nullptr},
        {rehide, "maybe", "expected true or false, got \"maybe\""},
        {interval, "15", nullptr},
        {interval, "soon", "\"soon\" is no number"},
        {language, "Deutsch", nullptr},
        {language, "Klingon", "no item \"Klingon\""},
        {name, "two words", nullptr},
        {size, "40", nullptr},
        {toggle, "true", nullptr},
        {toggle, "yes please", "expected true or false, got \"yes please\""},
        {apply, "true", "the button cannot be checked; use ui click"},
    };
    for (const Case& c : cases) {
        const auto refusal = sw::setWidgetValue(c.widget, QString::fromUtf8(c.value));
        if (c.refusal) {
            // Has to stop the test on an empty answer, since the next line reads through the
            // optional.
            ASSERT_TRUE(refusal) << c.value;
            EXPECT_EQ(refusal->toStdString(), c.refusal);
        } else {
            EXPECT_FALSE(refusal) << c.value << ": " << refusal.value_or(QString()).toStdString();
        }
    }
    EXPECT_TRUE(rehide->isChecked());
    EXPECT_EQ(interval->value(), 15);
    EXPECT_EQ(language->currentText(), QStringLiteral("Deutsch"));
    EXPECT_EQ(name->text(), QStringLiteral("two words"));
    EXPECT_EQ(size->value(), 40);
    EXPECT_TRUE(toggle->isOn());
    // A combo box also takes an index.
    EXPECT_FALSE(sw::setWidgetValue(language, QStringLiteral("0")));
    // "0" is the text of neither entry, so it is taken as an index and moves the choice from
    // Deutsch, index 1, back to English.
    EXPECT_EQ(language->currentIndex(), 0);
}

TEST_F(ScriptDriverWidgets, ATileDragCarriesItsTextToTheDropTarget) {
    EXPECT_TRUE(sw::dragBetween(window.get(), centreOf(window->findChild<QWidget*>(QStringLiteral("tile"))),
                                window.get(), centreOf(drop)));
    EXPECT_EQ(drop->dropped, QStringLiteral("com.apple.controlcenter/WiFi"));
    // Nothing under the start point carries a payload.
    EXPECT_FALSE(sw::dragBetween(window.get(), centreOf(apply), window.get(), centreOf(drop)));
}

TEST_F(ScriptDriverWidgets, AWindowDumpsAsItsNamedWidgets) {
    rehide->setChecked(true);
    interval->setValue(7);
    // Bytes that are not valid JSON would give an empty object here, so the checks below would
    // fail rather than crash.
    const QJsonObject dump = QJsonDocument::fromJson(sw::describeWindow(QStringLiteral("settings"))).object();
    EXPECT_EQ(dump[QStringLiteral("visible")], true);
    EXPECT_EQ(dump[QStringLiteral("frame")].toArray(), (QJsonArray{400, 200, 300, 300}));
    const QJsonArray widgets = dump[QStringLiteral("widgets")].toArray();
    // One entry for each add call in SetUp, in that order, which the indexes below rely on. The
    // hidden label counts; the window itself and the spin box's inner line edit do not. The assert
    // keeps the indexes within the array.
    ASSERT_EQ(widgets.size(), 10);
    const auto entry = [&](int i) { return widgets[i].toObject(); };
    EXPECT_EQ(entry(0)[QStringLiteral("name")], QStringLiteral("apply"));
    EXPECT_EQ(entry(0)[QStringLiteral("text")], QStringLiteral("Apply"));
    EXPECT_EQ(entry(1)[QStringLiteral("checked")], true);
    EXPECT_EQ(entry(2)[QStringLiteral("value")], 7);
    EXPECT_EQ(entry(3)[QStringLiteral("text")], QStringLiteral("English"));
    EXPECT_EQ(entry(6)[QStringLiteral("value")], false);  // the switch's user property
    EXPECT_EQ(entry(9)[QStringLiteral("visible")], false);

    window->hide();
    // A hidden window and a name that no window bears get the same answer, without frame or
    // widgets.
    EXPECT_EQ(sw::describeWindow(QStringLiteral("settings")), QByteArray("{\"visible\":false}"));
    EXPECT_EQ(sw::describeWindow(QStringLiteral("panel")), QByteArray("{\"visible\":false}"));
}

}  // namespace
}  // namespace platform::desktop

#include "ScriptDriverWidgetsTest.moc"
