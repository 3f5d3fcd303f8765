/*
 * Builds a row of equal child buttons from a list of segments and tracks two indices into it,
 * `chosen` for the selection and `focused` for the ring. A click or a key press runs through the
 * child's `clicked` into `setCurrentIndex` and then `activated`, while a selection made in code
 * enters at `setCurrentIndex` and reports only `selectionChanged`. `items` and `buttons` are
 * rebuilt together and must stay parallel, since one index serves both. The picker paints the
 * track, dividers and plate, and the children paint their titles and symbols over them.
 */
#include "platform/ui/SegmentedPicker.h"

#include "platform/ui/Colors.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr double kHeight = 22;
constexpr double kPadding = 10;
constexpr double kSymbolSize = 11;
constexpr double kTitleSize = 12;
constexpr double kGap = 4;
// Shared by the plate and the focus ring, so that the ring follows the plate's corners.
constexpr double kPlateRadius = 5;

// One segment: draws its title and symbol; the picker draws the track and the chosen segment's plate.
class SegmentButton : public QAbstractButton {
public:
    // The child takes no focus, which leaves the picker as the single stop for Tab. The text is
    // set on the button, but painting reads `segment`.
    SegmentButton(const SegmentedPicker::Segment& segment, QWidget* parent)
        : QAbstractButton(parent), segment(segment) {
        setText(segment.title);
        setFocusPolicy(Qt::NoFocus);
        setCheckable(true);
        setAutoExclusive(false);
    }
    // Measures the title in the medium weight even when it will be drawn regular, so neither the
    // segment's width nor the start of its content moves when the choice changes.
    static double contentWidth(const SegmentedPicker::Segment& segment) {
        double width = 0;
        if (!segment.symbol.isEmpty()) width += symbolExtent(kSymbolSize);
        if (!segment.title.isEmpty()) {
            if (width > 0) width += kGap;
            width += textWidth(segment.title, UiFont{kTitleSize, FontWeight::medium});
        }
        return width;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance appearance = currentAppearance();
        const QColor color = foreground(isDown() ? Foreground::secondary : Foreground::primary, appearance);
        const UiFont font{kTitleSize, isChecked() ? FontWeight::medium : FontWeight::regular};
        const double content = contentWidth(segment);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        double x = (width() - content) / 2;
        const double extent = symbolExtent(kSymbolSize);
        // `x` runs from the leading edge in both directions and is mirrored only for the result.
        // In a width of 100 with `x` at 30, a piece 12 wide lands at 30, or at 58 from right to
        // left, and the next piece starts at 46.
        const auto place = [&](double w) {
            const double left = rtl ? width() - x - w : x;
            x += w + kGap;
            return left;
        };
        if (!segment.symbol.isEmpty()) {
            const double left = place(extent);
            drawSymbol(painter, QRectF(left, (height() - extent) / 2, extent, extent), segment.symbol,
                       kSymbolSize, FontWeight::regular, color);
        }
        if (!segment.title.isEmpty()) {
            const double w = textWidth(segment.title, font);
            const double left = place(w);
            // Centres the whole line, not just the part above the baseline. With height 18, ascent
            // 11 and line height 14 the baseline is (18 + 11 - 3) / 2 = 13, leaving 2 above and
            // below.
            const double baseline = (height() + ascent(font) - (lineHeight(font) - ascent(font))) / 2;
            drawText(painter, QPointF(left, baseline), segment.title, font, color);
        }
    }

private:
    SegmentedPicker::Segment segment;
};

}  // namespace

SegmentedPicker::SegmentedPicker(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // The ring's shape is worked out from `focused` when asked for; without segments the path is
    // empty.
    FocusRing* ring = FocusRing::attach(this, [this] {
        QAbstractButton* segment = segmentButton(focused);
        return segment ? continuousRoundedRect(QRectF(segment->geometry()), kPlateRadius) : QPainterPath();
    });
    // The ring comes in on the chosen segment.
    connect(ring, &FocusRing::entered, this, [this] {
        if (chosen >= 0) focused = chosen;
    });
    connect(this, &QObject::objectNameChanged, this, [this] { nameSegments(); });
}

// Replaces the old buttons outright. A new list starts with nothing chosen and the ring on the
// first segment, so a caller that wants an earlier tag chosen sets it again afterwards.
void SegmentedPicker::setSegments(const std::vector<Segment>& segments) {
    for (QAbstractButton* button : buttons) delete button;
    buttons.clear();
    items = segments;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* button = new SegmentButton(items[static_cast<size_t>(i)], this);
        // The choice is stored before `activated` goes out, so its argument is the new tag.
        // Pressing the segment already chosen still sends `activated`, but not `selectionChanged`.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            setCurrentIndex(i);
            Q_EMIT activated(selection());
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        buttons.push_back(button);
    }
    chosen = -1;
    focused = items.empty() ? -1 : 0;
    nameSegments();
    layoutSegments();
    updateGeometry();
    update();
}

// Runs when the segments or the picker's own name change, since either alters the result: a picker
// "view" with a tag "list" gives "view.list". An unnamed picker leaves its segments unnamed.
void SegmentedPicker::nameSegments() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setObjectName(objectName().isEmpty() ? QString()
                                                         : objectName() + QLatin1Char('.') + items[i].tag);
    }
}

void SegmentedPicker::setCurrentIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items.size())) index = -1;
    // Must come before the early return: a click toggles a checkable button, so pressing the
    // chosen segment has just unchecked it, and this checks it again.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(static_cast<int>(i) == index);
    if (index == chosen) return;
    chosen = index;
    update();
    Q_EMIT selectionChanged(selection());
}

QString SegmentedPicker::selection() const {
    return chosen >= 0 ? items[static_cast<size_t>(chosen)].tag : QString();
}

// Two passes let a tag anywhere in the row win over an earlier title. If segment 0 has the title
// "b" and segment 1 the tag "b", then "b" chooses segment 1.
void SegmentedPicker::setSelection(const QString& tagOrTitle) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].tag == tagOrTitle) return setCurrentIndex(static_cast<int>(i));
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].title == tagOrTitle) return setCurrentIndex(static_cast<int>(i));
    }
    setCurrentIndex(-1);
}

QAbstractButton* SegmentedPicker::segmentButton(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<size_t>(index)];
}

// The widest content sets the width for the whole row, rounded up to a whole number: 41.3 plus 10
// on each side is 61.3, so 62.
double SegmentedPicker::segmentWidth() const {
    double widest = 0;
    for (const Segment& segment : items) widest = std::max(widest, SegmentButton::contentWidth(segment));
    return std::ceil(widest + 2 * kPadding);
}

QSize SegmentedPicker::sizeHint() const {
    // The extra 4 is the inset of 2 at each end that `layoutSegments` takes off again. Three
    // segments of 62 ask for 190.
    return QSize(static_cast<int>(segmentWidth() * static_cast<double>(items.size())) + 4,
                 static_cast<int>(kHeight));
}

void SegmentedPicker::resizeEvent(QResizeEvent*) { layoutSegments(); }

// Moves only the ring, not the selection, and stops at either end instead of wrapping. Keyboard
// focus stays on the picker, so the ring has to be told to take its new shape.
void SegmentedPicker::moveFocus(int step) {
    if (items.empty()) return;
    const int last = static_cast<int>(items.size()) - 1;
    focused = std::clamp(focused + step, 0, last);
    if (FocusRing* ring = FocusRing::of(this)) ring->reshape();
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    // Indices follow the reading direction, so from right to left the Right key goes to the lower
    // index.
    const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    switch (event->key()) {
        case Qt::Key_Right:
            moveFocus(forward);
            return;
        case Qt::Key_Left:
            moveFocus(-forward);
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A held key presses once; its repeats go on to the base class. `click` takes the same
            // route as the mouse.
            if (QAbstractButton* segment = segmentButton(focused); segment && !event->isAutoRepeat()) {
                segment->click();
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

// Shares out the width inside an inset of 2. A width of 190 with three segments gives 62 each, at
// 2, 64 and 126; from right to left the first stands at 126.
void SegmentedPicker::layoutSegments() {
    if (items.empty()) return;
    const double each = (width() - 4) / static_cast<double>(items.size());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const double left = 2 + each * static_cast<double>(i);
        const double x = rtl ? width() - left - each : left;
        buttons[i]->setGeometry(QRectF(x, 2, each, height() - 4).toRect());
    }
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    const Appearance appearance = currentAppearance();
    // The half-unit inset keeps the 1-wide outline inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(continuousRoundedRect(track, 6), primaryColor(appearance, 0.06));
    painter.strokePath(continuousRoundedRect(track, 6), QPen(primaryColor(appearance, 0.1), 1));
    for (size_t i = 0; i + 1 < buttons.size(); ++i) {
        const int a = static_cast<int>(i);
        // The plate's edges already part it from its neighbours. With four segments and index 1
        // chosen, only the divider between 2 and 3 is drawn.
        if (a == chosen || a + 1 == chosen) continue;
        const QRect left = buttons[i]->geometry();
        // `QRect::right()` is the last column inside the rectangle, hence the 1 added to reach the
        // boundary. From right to left the next segment lies on the left side.
        const double x = layoutDirection() == Qt::RightToLeft ? left.left() : left.right() + 1;
        painter.setPen(QPen(primaryColor(appearance, 0.15), 1));
        painter.drawLine(QPointF(x, 6), QPointF(x, height() - 6));
    }
    if (chosen >= 0) {
        const QRectF plate = QRectF(buttons[static_cast<size_t>(chosen)]->geometry());
        // The shadow, half a unit lower, goes first so that the plate covers all but its lower
        // edge.
        painter.fillPath(continuousRoundedRect(plate.translated(0, 0.5), kPlateRadius), QColor(0, 0, 0, 30));
        painter.fillPath(continuousRoundedRect(plate, kPlateRadius),
                         appearance == Appearance::dark ? QColor(99, 99, 102) : QColor(255, 255, 255));
    }
}

}  // namespace platform::ui
