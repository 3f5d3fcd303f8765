/*
 * Builds the whole overlay content in the constructor: a column of title, instruction, legend and
 * button over a painted background. Texts and label colours are set there and not refreshed later,
 * so ArrangeHUD makes a new view for each showing and each appearance switch. The constructor
 * fixes the width, `fittingHeight` measures the column at that width, ArrangeHUD sizes the panel
 * from the answer, and `resizeEvent` then stretches the background. A click on the button runs the
 * callback given at construction, and `describe` reads the state back from the same widgets.
 */
#include "settings/ArrangeView.h"

#include "base/Localization.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MarkdownLabel.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"
#include "settings/ArrangeHUD.h"
#include "settings/FlexibleSpace.h"
#include "settings/LeadingAlignment.h"
#include "settings/PushButton.h"
#include "settings/SymbolLabel.h"
#include "settings/SymbolView.h"
#include "settings/TextLabel.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace platform::ui;

namespace {
constexpr int kPadding = 16;
constexpr int kSpacing = 10;
constexpr int kRowSpacing = 8;
constexpr int kLegendSpacer = 8;

// These German texts are also the keys handed to `frameworkText`, so editing one, even its **
// marks, changes what is looked up.
const QString kTitle = QStringLiteral("Menüleiste anordnen");
const QString kInstruction = QStringLiteral(
    "Halte **⌘** und ziehe die Icons, die **immer sichtbar** bleiben sollen, **rechts** neben Brisels "
    "Markierung. Alles **links** davon wird ausgeblendet.");
const QString kHidden = QStringLiteral("links = versteckt");
const QString kVisible = QStringLiteral("rechts = sichtbar");
const QString kDone = QStringLiteral("Fertig");

// The translucent material of a heads-up window, blended with what lies behind the window and always
// active, clipped to the overlay's rounded rectangle, with the faint border of that rectangle stroked
// inside it on top. It lies under every other view of the overlay and takes no clicks.
class ArrangeVisualEffect : public QWidget {
public:
    explicit ArrangeVisualEffect(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect());
        painter.fillPath(
            continuousRoundedRect(frame, ArrangeView::cornerRadius),
            currentAppearance() == Appearance::dark ? QColor(38, 38, 40, 232) : QColor(242, 242, 244, 236));
        // A pen 1 wide is centred on its path, so the inset of 0.5 keeps the whole stroke inside
        // the frame. The radius shrinks by the same 0.5, from 16 to 15.5, so that the border's
        // corners run parallel to the fill's. The alpha comes out as 0.08 * 255 = 20.4, cut to 20.
        painter.strokePath(
            continuousRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), ArrangeView::cornerRadius - 0.5),
            QPen(QColor(255, 255, 255, static_cast<int>(0.08 * 255)), 1));
    }
};

}  // namespace

ArrangeView::ArrangeView(std::function<void()> onDone, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("arrangeView"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Gives the view its 340 at once, before any panel holds it; `fittingHeight` relies on
    // `width()` being right by then.
    setFixedWidth(static_cast<int>(ArrangeHUD::width));
    // Made first, so that it lies under the content.
    background = new ArrangeVisualEffect(this);
    // The background is left out of this column, which would otherwise give it a row of its own;
    // `resizeEvent` sizes it instead.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(kRowSpacing);
    const UiFont headline = textStyle(TextStyle::headline);
    // Rounded up so that a fractional extent is not cut off: 17.2 would give a side of 18.
    const int side = static_cast<int>(std::ceil(symbolExtent(headline.size)));
    auto* arrows = new SymbolView(QSize(side, side), this);
    arrows->setSymbol(QStringLiteral("arrow.left.and.right"), headline.size, systemColor(SystemColor::blue));
    titleRow->addWidget(arrows);
    title = new TextLabel(TextStyle::headline, Foreground::primary, false, this);
    title->setText(frameworkText(kTitle));
    // The stretch gives the title the rest of the row and keeps the arrows at the leading edge.
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    instruction = new MarkdownLabel(frameworkText(kInstruction), this);
    instruction->setFont(textStyle(TextStyle::callout).font());
    // With wrapping, the height needed depends on the width, which is why `fittingHeight` asks for
    // a height at a given width.
    instruction->setWordWrap(true);
    settingsLook::alignToLeadingEdge(instruction);
    {
        // Changes one role in a copy of the label's palette and keeps the others. The colour is
        // resolved here, once, so a later appearance switch needs a new view.
        QPalette p = instruction->palette();
        p.setColor(QPalette::WindowText, foreground(Foreground::primary));
        instruction->setPalette(p);
    }
    column->addWidget(instruction);

    auto* legend = new QHBoxLayout();
    legend->setSpacing(kRowSpacing);
    hidden =
        new SymbolLabel(QStringLiteral("eye.slash"), TextStyle::caption, Foreground::secondary, false, this);
    hidden->setShownText(frameworkText(kHidden));
    visible = new SymbolLabel(QStringLiteral("eye"), TextStyle::caption, Foreground::secondary, false, this);
    visible->setShownText(frameworkText(kVisible));
    legend->addWidget(hidden);
    // With a minimum of 8 and a row spacing of 8 this adds a fixed 16 and a stretch, which holds
    // the two labels at opposite edges.
    addFlexibleSpace(legend, kLegendSpacer);
    legend->addWidget(visible);
    column->addLayout(legend);

    auto* buttons = new QHBoxLayout();
    // The stretch comes before the button and so pushes it to the trailing edge, which is the left
    // one in a right-to-left layout.
    buttons->addStretch(1);
    done = new PushButton(PushButton::Size::regular, this);
    done->setObjectName(QStringLiteral("overlay.done"));
    done->setTitle(frameworkText(kDone));
    done->setProminent(true);
    buttons->addWidget(done);
    column->addLayout(buttons);
    // Return and Enter arrive here too, since ArrangePanel calls `click()` on this button. An
    // empty callback is skipped.
    connect(done, &QAbstractButton::clicked, this, [onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

// Activating the layout first brings its measurements up to date although the view has not been
// shown. Both totals include the column's margins. ArrangeHUD raises a small answer to its
// minimum: 128 becomes 140, while 171 stays.
int ArrangeView::fittingHeight() const {
    QLayout* column = layout();
    column->activate();
    return column->hasHeightForWidth() ? column->totalHeightForWidth(width())
                                       : column->totalSizeHint().height();
}

void ArrangeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    background->setGeometry(rect());
}

// Texts come from the widgets, so this tells what is shown rather than what the tables hold now.
// The legend lists the hidden side first, and `default` is a constant, not a state read from the
// button.
QJsonObject ArrangeView::describe() const {
    return QJsonObject{
        {QStringLiteral("title"), title->text()},
        {QStringLiteral("instruction"), instruction->markdown()},
        {QStringLiteral("legend"),
         QJsonArray{QJsonObject{{QStringLiteral("text"), hidden->text()},
                                {QStringLiteral("symbol"), hidden->symbolName()}},
                    QJsonObject{{QStringLiteral("text"), visible->text()},
                                {QStringLiteral("symbol"), visible->symbolName()}}}},
        {QStringLiteral("button"), QJsonObject{{QStringLiteral("name"), done->objectName()},
                                               {QStringLiteral("text"), done->title()},
                                               {QStringLiteral("default"), true}}},
        {QStringLiteral("rtl"), layoutDirection() == Qt::RightToLeft},
    };
}
