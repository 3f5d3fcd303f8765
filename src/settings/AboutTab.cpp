/*
 * Builds the tab's widgets once, in a single centred column, and leaves their picture and texts to
 * draw(), which can run any number of times because it only sets values. A change of language is
 * connected to a redraw. describeRows() reads the texts back from the same widgets, so it reports
 * what the last drawing put there. The version and icon come from the main bundle, each with a
 * fallback.
 */
#include "settings/AboutTab.h"

#include "base/Languages.h"
#include "base/Localization.h"
#include "platform/api/Bundle.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Shapes.h"
#include "settings/SettingsPalette.h"
#include "settings/TextLabel.h"

#include <QGraphicsDropShadowEffect>
#include <QJsonObject>
#include <QPainter>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
constexpr int kIconSide = 96;
constexpr double kIconRadius = 21;
constexpr int kIconBottomPadding = 12;
constexpr double kNameSize = 30;
constexpr int kSpacerMinimum = 18;
constexpr int kDividerWidth = 160;
// Used both above and below the divider.
constexpr int kDividerPadding = 16;
constexpr int kCaptionBottomPadding = 16;
constexpr int kSidePadding = 16;

// A thin line of a fixed width, centred.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedSize(kDividerWidth, 1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour is looked up at each paint, so a repaint is enough to follow a changed
        // appearance.
        painter.fillRect(rect(), settingsLook::dividerColor(currentAppearance()));
    }
};

}  // namespace

// The icon stretched to 96 x 96 and clipped to continuous corners; its shadow is a graphics effect, so
// it falls outside the frame without taking room.
class AboutTab::IconView : public QWidget {
public:
    explicit IconView(QWidget* parent) : QWidget(parent) {
        setFixedSize(kIconSide, kIconSide);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        // 0.18 * 255 is 45.9, cut to an alpha of 45.
        shadow->setColor(QColor(0, 0, 0, static_cast<int>(0.18 * 255)));
        // The effect's blur radius is about twice the radius of the platform's shadows.
        shadow->setBlurRadius(18);
        shadow->setOffset(0, 4);
        // The widget takes ownership of the effect.
        setGraphicsEffect(shadow);
    }
    void setImage(const QImage& picture) {
        // The key tells shared copies of one image apart from other images without comparing
        // pixels. A picture loaded anew from a file has a new key, so it is stored and repainted
        // even when it looks the same.
        if (picture.cacheKey() == image.cacheKey()) return;
        image = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The clip has to be set before the image is drawn. The image is stretched to the square
        // whatever its proportions.
        painter.setClipPath(continuousRoundedRect(QRectF(rect()), kIconRadius));
        painter.drawImage(QRectF(rect()), image);
    }

private:
    QImage image;
};

QString AboutTab::version(const std::optional<QString>& shortVersionString) {
    // Only an absent value gives "1.0.0"; a version string that is present but empty is returned
    // empty.
    return shortVersionString.value_or(QStringLiteral("1.0.0"));
}

QString AboutTab::version() { return version(platform::Bundle::main()->shortVersionString()); }

QImage AboutTab::appIcon() {
    const std::shared_ptr<const platform::Bundle> bundle = platform::Bundle::main();
    // Two things can lead to the fallback below: the bundle has no such file, or the file is there
    // but the toolkit cannot decode it, which leaves a null image.
    if (const std::optional<QString> path =
            bundle->pathForResource(QStringLiteral("AppIcon"), QStringLiteral("icns"))) {
        const QImage image(*path);
        if (!image.isNull()) return image;
    }
    return bundle->icon();
}

AboutTab::AboutTab(const SettingsEnvironment& env, QWidget* parent) : SettingsPage(parent), environment(env) {
    setObjectName(QStringLiteral("aboutTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    // With no spacing of the column's own, each gap comes from an explicit addSpacing or from a
    // label's top margin, such as the 2 above the tagline and the 3 above the version.
    column->setSpacing(0);
    // The two spacers share what is left over, so the block from the icon to the divider stands midway
    // between the top and the caption, and the caption at the bottom.
    column->addSpacing(kSpacerMinimum);
    // The stretch comes on top of the fixed 18, which remains when the tab is short. With 100
    // points left over each stretch takes 50: 18 + 50 = 68 above the icon, and 16 + 18 + 50 = 84
    // between divider and caption.
    column->addStretch(1);
    icon = new IconView(this);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(kIconBottomPadding);
    name = new QLabel(this);
    // Keeps the label from guessing the format and reading markup in the name.
    name->setTextFormat(Qt::PlainText);
    name->setFont(uiFont(kNameSize, FontWeight::bold));
    {
        QPalette p = name->palette();
        p.setColor(QPalette::WindowText, foreground(Foreground::primary));
        name->setPalette(p);
    }
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    tagline = new TextLabel(TextStyle::callout, Foreground::secondary, true, this);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setContentsMargins(0, 2, 0, 0);
    column->addWidget(tagline);
    versionLine = new TextLabel(TextStyle::caption, Foreground::tertiary, true, this);
    versionLine->setAlignment(Qt::AlignCenter);
    versionLine->setContentsMargins(0, 3, 0, 0);
    column->addWidget(versionLine);
    column->addSpacing(kDividerPadding);
    column->addWidget(new Divider(this), 0, Qt::AlignHCenter);
    column->addSpacing(kDividerPadding);
    column->addSpacing(kSpacerMinimum);
    column->addStretch(1);
    caption = new TextLabel(TextStyle::caption2, Foreground::secondary, true, this);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    column->addSpacing(kCaptionBottomPadding);

    // Connected last, because draw() uses the icon and all the labels without checking them. The
    // address is taken through the member, which lives as long as the tab, and not through the
    // constructor's parameter.
    redrawOn(&environment.lang, &LanguageManager::changed);
}

// The constructor sets no texts, so the labels get their first words here. All localized strings
// are looked up again at each run, which is what makes a change of language show.
void AboutTab::draw() {
    icon->setImage(appIcon());
    // The name is the view framework's own text, not one of ours.
    name->setText(frameworkText(QStringLiteral("Brisel")));
    tagline->setShownText(L(QStringLiteral("app.tagline")));
    // The version is passed as an argument to the localized string, so each language can place it
    // where it belongs.
    versionLine->setShownText(L(QStringLiteral("about.version"), {version()}));
    caption->setShownText(L(QStringLiteral("about.opensource")));
}

// The rows follow the column from top to bottom, so a widget added to or moved in the constructor
// needs the same change here. The size is the icon's frame, 96 by 96, without the shadow.
QJsonArray AboutTab::describeRows() const {
    QJsonArray rows;
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("icon")},
                            {QStringLiteral("size"), QJsonArray{icon->width(), icon->height()}}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("title")},
                            {QStringLiteral("text"), name->text()}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("text")},
                            {QStringLiteral("text"), tagline->text()}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("text")},
                            {QStringLiteral("text"), versionLine->text()}});
    // The divider carries no text, so its kind is all there is to report.
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("divider")}});
    rows.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("caption")},
                            {QStringLiteral("text"), caption->text()}});
    return rows;
}
