// Desktop scripts: any text is read or refused with "script:LINE:", and what a read script gives the
// pointer and the controls (points, values) is handed to real widgets without harm.

#include "FuzzInput.h"
#include "platform/desktop/ScriptCommand.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

namespace {

struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control : std::initializer_list<QWidget*>{spin, doubleSpin, slider, combo, edit})
            layout->addWidget(control);
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        window.resize(300, 200);
        window.show();
    }
    QWidget window;
    QSpinBox* spin = new QSpinBox;
    QDoubleSpinBox* doubleSpin = new QDoubleSpinBox;
    QSlider* slider = new QSlider;
    QComboBox* combo = new QComboBox;
    QLineEdit* edit = new QLineEdit;
};

// Made once and never destroyed: libFuzzer ends the process with exit(), and Qt's application object
// and its windows may not be torn down by static destructors in an arbitrary order.
Window* window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(*argc, *argv);
    window = new Window;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kind = platform::desktop::ScriptCommand::Kind;
    namespace widgets = platform::desktop::scriptWidgets;
    QString error;
    const auto commands = platform::desktop::parseScript(QString::fromUtf8(fuzz::bytes(data, size)), &error);
    if (!commands) {
        fuzz::require(error.startsWith(QStringLiteral("script:")), "a refusal names the line");
        return 0;
    }
    for (const platform::desktop::ScriptCommand& command : *commands) {
        switch (command.kind) {
            case Kind::Click:
                widgets::click(&window->window, QPointF(command.numbers[0], command.numbers[1]),
                               command.right, Qt::NoModifier);
                break;
            case Kind::Move:
                widgets::hover(widgets::windowAt(QPointF(command.numbers[0], command.numbers[1])),
                               QPointF(command.numbers[0], command.numbers[1]));
                break;
            case Kind::Drag:
                widgets::dragBetween(&window->window, QPointF(command.numbers[0], command.numbers[1]),
                                     &window->window, QPointF(command.numbers[2], command.numbers[3]));
                break;
            case Kind::UiSet:
                for (QWidget* control : std::initializer_list<QWidget*>{
                         window->spin, window->doubleSpin, window->slider, window->combo, window->edit})
                    widgets::setWidgetValue(control, command.value);
                break;
            default:
                break;
        }
    }
    return 0;
}
