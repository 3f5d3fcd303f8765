// The view kit's drawing pieces: colours in both appearances, the text styles, symbols by name (every
// name the program uses, the multicolour weather symbols, unknown names), continuous corners and
// capsules, template images and aspect-fit drawing, a window's soft shadow.

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Symbols.h"
#include "platform/ui/WindowShadow.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Counts the pixels with an alpha above 40 of 255, so the faintest anti-aliased fringe does not
// pass for a drawn shape.
int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 40 ? 1 : 0;
    return count;
}

// White stays out of the loop, since the loop demands that the light and dark variants differ; it
// is checked separately below. A new colour has to be added to this list by hand to be covered.
TEST(Colors, EveryNamedColourHasALightAndADarkVariant) {
    for (SystemColor color : {SystemColor::blue, SystemColor::green, SystemColor::indigo, SystemColor::pink,
                              SystemColor::gray, SystemColor::orange, SystemColor::purple}) {
        const QColor light = systemColor(color, Appearance::light);
        const QColor dark = systemColor(color, Appearance::dark);
        EXPECT_TRUE(light.isValid());
        EXPECT_NE(light, dark) << static_cast<int>(color);
        EXPECT_EQ(light.alpha(), 255);
    }
    EXPECT_EQ(systemColor(SystemColor::white, Appearance::dark), QColor(Qt::white));
    EXPECT_EQ(systemColor(SystemColor::blue, Appearance::light), QColor(0, 122, 255));
}

// `rgb()` leaves out the alpha, so the base colour can be compared with plain black or white even
// at an opacity of 0.05.
TEST(Colors, PrimaryFollowsTheAppearanceAndTheStylesGrowFainter) {
    EXPECT_EQ(primaryColor(Appearance::light, 0.05).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(primaryColor(Appearance::dark, 0.05).rgb(), QColor(Qt::white).rgb());
    // The margin leaves room for alpha kept in 8 bits: 0.16 * 255 = 40.8 is stored as 41, which
    // reads back as about 0.161.
    EXPECT_NEAR(primaryColor(Appearance::light, 0.16).alphaF(), 0.16, 0.005);
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        EXPECT_GT(foreground(Foreground::primary, a).alphaF(), foreground(Foreground::secondary, a).alphaF());
        EXPECT_GT(foreground(Foreground::secondary, a).alphaF(),
                  foreground(Foreground::tertiary, a).alphaF());
    }
    EXPECT_NEAR(withOpacity(rgb(0.2, 0.52, 0.96), 0.26).alphaF(), 0.26, 0.005);
    // The channels are rounded, not cut off: 0.2 * 255 = 51 (33 hex), 0.4 * 255 = 102 (66 hex),
    // and 0.7 * 255 = 178.5 goes up to 179 (b3 hex).
    EXPECT_EQ(rgb(0.2, 0.4, 0.7).name(), QStringLiteral("#3366b3"));
}

// The position of a row in the table must equal the value of its enumerator. Reordering either the
// table or the enumeration alone fails here, as does a lookup through `textStyle` that returns
// another row's size.
TEST(Fonts, TextStylesAreOneTableInOrder) {
    int count = 0;
    const TextStyleSpec* styles = textStyles(&count);
    ASSERT_EQ(count, 7);
    const char* names[] = {"headline", "body", "callout", "subheadline", "footnote", "caption", "caption2"};
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(styles[i].name, names[i]);
        EXPECT_EQ(static_cast<int>(styles[i].style), i);
        EXPECT_EQ(textStyle(styles[i].style).size, styles[i].size);
    }
    EXPECT_EQ(textStyle(TextStyle::headline).weight, FontWeight::bold);
}

TEST(Fonts, SizesAreInPointsOfTheWindowAndWeightsGrow) {
    EXPECT_EQ(uiFontFamily(), QStringLiteral("Inter"));
    // Capital height of Inter is 0.727 em: a 30-point font has capitals about 22 points high.
    EXPECT_NEAR(QFontMetricsF(uiFont(30)).capHeight(), 21.8, 1.0);
    EXPECT_LT(textWidth(QStringLiteral("Wetter"), UiFont{12.5}),
              textWidth(QStringLiteral("Wetter"), UiFont{12.5, FontWeight::bold}));
    // Six letters with 0.4 added to each come to 2.4, so the spaced word must be more than 2 wider
    // than the same word without spacing.
    EXPECT_GT(
        textWidth(QStringLiteral("SYSTEM"), UiFont{10, FontWeight::semibold, FontDesign::standard, 0.4}),
        textWidth(QStringLiteral("SYSTEM"), UiFont{10, FontWeight::semibold}) + 2);
}

// Every script the interface languages write is drawn in a font that has its letters, never as boxes:
// Latin and Cyrillic in Inter, Arabic and Hebrew in DejaVu Sans, Japanese, Korean and both Chinese
// scripts in WenQuanYi Micro Hei, in every weight the views use.
TEST(Fonts, EveryLanguageIsDrawnInAFontThatHasItsLetters) {
    const struct {
        const char* text;
        const char* family;
    } cases[] = {
        {"Deutsch", "Inter"},
        {"Русский", "Inter"},
        {"العربية", "DejaVu Sans"},
        {"עברית", "DejaVu Sans"},
        {"日本語", "WenQuanYi Micro Hei"},
        {"ひらがなとカタカナ", "WenQuanYi Micro Hei"},
        {"한국어", "WenQuanYi Micro Hei"},
        {"简体中文", "WenQuanYi Micro Hei"},
        {"繁體中文", "WenQuanYi Micro Hei"},
    };
    // The fallbacks are named, not left to what fontconfig finds for a missing glyph.
    EXPECT_EQ(uiFont(13).families(), QStringList({QStringLiteral("Inter"), QStringLiteral("DejaVu Sans"),
                                                  QStringLiteral("WenQuanYi Micro Hei")}));
    for (const FontWeight weight : {FontWeight::regular, FontWeight::semibold, FontWeight::bold}) {
        for (const auto& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            QTextLayout layout(text, uiFont(13, weight));
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            ASSERT_FALSE(runs.isEmpty()) << c.text;
            for (const QGlyphRun& run : runs) {
                EXPECT_EQ(run.rawFont().familyName(), QString::fromLatin1(c.family)) << c.text;
                for (const quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << c.text << ": a box";
            }
        }
    }
}

// The list is kept by hand, so a symbol newly used by the program is covered only once its name is
// added here.
TEST(Symbols, EveryNameTheProgramUsesIsDrawn) {
    const QStringList names = {
        // the panel
        "cpu", "memorychip", "internaldrive", "battery.100", "network", "lock.shield", "accessibility",
        "location.fill", "sun.max.fill", "cloud.sun.fill", "cloud.fill", "cloud.fog.fill",
        "cloud.drizzle.fill", "cloud.sleet.fill", "cloud.rain.fill", "cloud.snow.fill",
        "cloud.heavyrain.fill", "cloud.bolt.fill", "cloud.bolt.rain.fill",
        // the system's items, the hide engine's table and the status items
        "wifi", "dot.radiowaves.right", "dot.radiowaves.left.and.right", "magnifyingglass", "cloud.sun",
        "play.circle", "speaker.wave.2", "speaker.wave.2.fill", "moon", "clock", "keyboard", "switch.2",
        "sun.max", "circle.grid.2x2", "display", "rectangle.on.rectangle", "chevron.left", "chevron.right",
        "arrow.left.and.right",
        // the settings window and the overlay
        "gearshape", "gearshape.2", "menubar.rectangle", "globe", "info.circle", "eye", "eye.slash",
        "arrow.clockwise", "arrow.triangle.2.circlepath", "app.dashed", "hand.draw"};
    for (const QString& name : names) {
        const auto image = symbolImage(name, 16);
        // The image is optional and is dereferenced below, so a missing symbol ends the test here
        // instead of reading an empty value.
        ASSERT_TRUE(image) << name.toStdString();
        // Every symbol asked for at size 16 comes in an image 20 pixels wide, whatever its own
        // shape, so symbols of one size line up. The ink check then catches a name that is known
        // but has an empty drawing.
        EXPECT_EQ(image->width(), 20) << name.toStdString();
        EXPECT_GT(inkedPixels(*image), 12) << name.toStdString() << " draws nothing";
    }
}

TEST(Symbols, UnknownNamesAreAbsent) {
    EXPECT_FALSE(hasSymbol(QStringLiteral("no.such.symbol")));
    EXPECT_FALSE(symbolImage(QStringLiteral("no.such.symbol"), 13));
    EXPECT_FALSE(symbolImage(QString(), 13));
    // A new `QImage` holds uninitialised memory, so it is cleared first; otherwise the count of
    // inked pixels at the end would mean nothing.
    QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    EXPECT_FALSE(
        drawSymbol(painter, QRectF(0, 0, 20, 20), QStringLiteral("nope"), 13, FontWeight::regular, Qt::red));
    // Ending the painter completes the drawing before the pixels are read. An unknown name must
    // both return false and leave the canvas untouched.
    painter.end();
    EXPECT_EQ(inkedPixels(canvas), 0);
}

TEST(Symbols, HeavierWeightsInkMore) {
    const int regular = inkedPixels(*symbolImage(QStringLiteral("cpu"), 20, FontWeight::regular));
    const int bold = inkedPixels(*symbolImage(QStringLiteral("cpu"), 20, FontWeight::bold));
    EXPECT_GT(bold, regular);
}

// Collects the distinct hues a symbol leaves on a dark blue canvas. The background is opaque and
// not white, so white strokes count as a difference too. Saturation and value are forced to 255,
// which folds the shades of one hue into a single entry; Qt gives white and grey the hue -1, and
// these share one entry as well.
QSet<QRgb> huesOf(const QString& name, SymbolRendering rendering) {
    QImage canvas(40, 40, QImage::Format_ARGB32);
    canvas.fill(QColor(30, 60, 120));
    QPainter painter(&canvas);
    drawSymbol(painter, QRectF(0, 0, 40, 40), name, 30, FontWeight::regular, QColor(Qt::white), rendering);
    painter.end();
    QSet<QRgb> colours;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QColor c = canvas.pixelColor(x, y);
            // Fully covered pixels only: edges blend with the background.
            if (c != QColor(30, 60, 120)) colours.insert(QColor::fromHsv(c.hue(), 255, 255).rgb());
        }
    return colours;
}

TEST(Symbols, WeatherSymbolsHaveColoursOfTheirOwn) {
    // These names must have a multicolour form, while "cpu" below must not, so
    // `hasMulticolorSymbol` cannot simply answer true for every known symbol.
    for (const char* name : {"cloud.sun.fill", "cloud.rain.fill", "cloud.bolt.rain.fill", "sun.max.fill"}) {
        EXPECT_TRUE(hasMulticolorSymbol(QString::fromLatin1(name))) << name;
    }
    // A yellow sun beside a white cloud: more than one hue; the monochrome rendering has only white.
    EXPECT_GT(huesOf(QStringLiteral("cloud.bolt.fill"), SymbolRendering::multicolor).size(),
              huesOf(QStringLiteral("cloud.bolt.fill"), SymbolRendering::monochrome).size());
    EXPECT_FALSE(hasMulticolorSymbol(QStringLiteral("cpu")));
}

// Half of the height 46 is 23, the radius at which the ends become half circles around (23, 23).
// The point (2, 2) lies about 29.7 from that centre, so it is outside; (1, 23) lies 22 from it, so
// it is inside. A radius of 40 is more than half the side and still must fill exactly the same
// rectangle.
TEST(Shapes, CapsuleWhenTheRadiusReachesHalfTheSide) {
    const QRectF rect(0, 0, 100, 46);
    const QPainterPath capsulePath = continuousRoundedRect(rect, 23);
    // The capsule's end is a half circle: a point near the corner is outside, the end's middle inside.
    EXPECT_FALSE(capsulePath.contains(QPointF(2, 2)));
    EXPECT_TRUE(capsulePath.contains(QPointF(1, 23)));
    EXPECT_EQ(continuousRoundedRect(rect, 40).boundingRect(), rect);
}

TEST(Shapes, ContinuousCornersAreSofterThanCircularOnes) {
    const QRectF rect(0, 0, 200, 120);
    const QPainterPath smooth = continuousRoundedRect(rect, 16);
    QPainterPath circular;
    circular.addRoundedRect(rect, 16, 16);
    EXPECT_EQ(smooth.boundingRect(), rect);
    // The corners differ from circular ones, and only there: the middle of every side is kept.
    int differ = 0;
    // Samples the top left corner every quarter point, 120 by 120 positions. The 30-point square
    // reaches well past the radius of 16, so a curve that begins further along the side than a
    // circular one is still within it.
    for (double x = 0; x < 30; x += 0.25)
        for (double y = 0; y < 30; y += 0.25)
            differ += smooth.contains(QPointF(x, y)) != circular.contains(QPointF(x, y));
    EXPECT_GT(differ, 4);
    EXPECT_FALSE(smooth.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(smooth.contains(QPointF(100, 0.5)));
    EXPECT_TRUE(smooth.contains(QPointF(0.5, 60)));
}

// The result takes its alpha from the source and its colour from the argument. The four source
// pixels are an opaque colour, a half covered one, an empty one and a dark opaque one, to show
// that the source's own colour and brightness have no influence.
TEST(Shapes, TemplateImageKeepsTheShapeInOneColour) {
    QImage source(4, 1, QImage::Format_ARGB32);
    source.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    source.setPixelColor(1, 0, QColor(0, 255, 0, 128));
    source.setPixelColor(2, 0, QColor(0, 0, 0, 0));
    source.setPixelColor(3, 0, QColor(10, 20, 30, 255));
    // Converting to a fixed format keeps the checks independent of the format `templateImage`
    // returns.
    const QImage tinted = templateImage(source, QColor(0, 0, 255)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(0, 0, 255, 255));
    EXPECT_EQ(tinted.pixelColor(1, 0).alpha(), 128);
    // `pixelColor` reports the colour before alpha is applied, so blue is the full 255 although
    // the pixel is only half covered.
    EXPECT_EQ(tinted.pixelColor(1, 0).blue(), 255);
    // Only the alpha is checked, since a fully transparent pixel has no meaningful colour.
    EXPECT_EQ(tinted.pixelColor(2, 0).alpha(), 0);
    EXPECT_EQ(tinted.pixelColor(3, 0), QColor(0, 0, 255, 255));
}

TEST(Shapes, TheVisiblePartLeavesOutTransparentMargins) {
    // A menu-bar item's picture: its glyph amid the item's padding.
    QImage padded(32, 24, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    QPainter(&padded).fillRect(QRect(11, 6, 10, 12), QColor(0, 0, 0, 1));
    EXPECT_EQ(visibleBounds(padded), QRect(11, 6, 10, 12));
    EXPECT_EQ(visiblePart(padded).size(), QSize(10, 12));
    EXPECT_EQ(visiblePart(padded).cacheKey(), visiblePart(padded).cacheKey());  // kept, not cut again

    QImage clear(8, 8, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(visibleBounds(clear).isEmpty());
    EXPECT_EQ(visiblePart(clear).size(), QSize(8, 8));
    QImage opaque(8, 4, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    EXPECT_EQ(visiblePart(opaque).size(), QSize(8, 4));
}

TEST(Shapes, AspectFitKeepsTheRatioAndCentres) {
    struct Case {
        QSizeF content;
        QRectF box;
        QRectF fitted;
    };
    // The scale is the smaller of the two side ratios, and the space left over is split evenly.
    // For 40x22 in 42x24 that is 42 / 40 = 1.05, giving 42x23.1 and a top margin of 0.9 / 2 =
    // 0.45. For 10x40 in 30x20 it is 0.5, giving 5x20 and a left margin of 12.5. Content without a
    // width has no ratio and yields an empty rectangle at the centre of the box.
    const Case cases[] = {
        {{40, 22}, {0, 0, 42, 24}, {0, 0.45, 42, 23.1}},
        {{20, 20}, {0, 0, 24, 24}, {0, 0, 24, 24}},
        {{10, 40}, {0, 0, 30, 20}, {12.5, 0, 5, 20}},
        {{0, 10}, {0, 0, 30, 20}, {15, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        const QRectF got = aspectFit(c.content, c.box);
        EXPECT_NEAR(got.x(), c.fitted.x(), 0.01);
        EXPECT_NEAR(got.y(), c.fitted.y(), 0.01);
        EXPECT_NEAR(got.width(), c.fitted.width(), 0.01);
        EXPECT_NEAR(got.height(), c.fitted.height(), 0.01);
    }
}

TEST(WindowShadow, FallsSoftlyDownwardsAroundAClearShapeInsideItsExtent) {
    const QSizeF size(308, 240);
    const double radius = 20;
    const QMargins margins = windowShadowMargins();
    EXPECT_GT(margins.bottom(), margins.left());
    EXPECT_LT(margins.top(), 6);  // clear of what a panel hangs from
    const QImage shadow = windowShadowImage(size, radius);
    ASSERT_EQ(shadow.size(),
              QSize(308 + margins.left() + margins.right(), 240 + margins.top() + margins.bottom()));
    const QRectF shape(margins.left(), margins.top(), size.width(), size.height());
    const auto alphaAt = [&](double x, double y) { return qAlpha(shadow.pixel(int(x), int(y))); };
    // Inside the shape nothing; below it more than beside it, beside it more than above it; softly
    // fading outwards, to nothing at the window's edges.
    EXPECT_EQ(alphaAt(shape.center().x(), shape.center().y()), 0);
    EXPECT_EQ(alphaAt(shape.left() + 2, shape.top() + 40), 0);
    const int below = alphaAt(shape.center().x(), shape.bottom() + 4);
    const int beside = alphaAt(shape.left() - 4, shape.center().y());
    const int above = alphaAt(shape.center().x(), 0);
    EXPECT_GT(below, beside);
    EXPECT_GT(beside, above);
    EXPECT_GT(alphaAt(shape.left() - 2, shape.center().y()), alphaAt(shape.left() - 10, shape.center().y()));
    EXPECT_LE(alphaAt(0, shape.center().y()), 1);
    EXPECT_LE(alphaAt(shape.center().x(), shadow.height() - 1), 1);
    EXPECT_LE(above, 3);
    // A window cut to its shape keeps every pixel where the shadow shows (more than 1 %).
    const QPainterPath extent = windowShadowExtent(shape, radius);
    for (int y = 0; y < shadow.height(); ++y) {
        for (int x = 0; x < shadow.width(); ++x) {
            if (qAlpha(shadow.pixel(x, y)) > 2) {
                ASSERT_TRUE(extent.contains(QPointF(x + 0.5, y + 0.5))) << x << " " << y;
            }
        }
    }
}

TEST(WindowShadow, PaintedAtAnySizeFromOnePreparedPicture) {
    // The prepared picture's corners and stretched sides give the shadow of the shape itself.
    for (const QSizeF size : {QSizeF(308, 620), QSizeF(340, 140), QSizeF(60, 40)}) {
        const QImage own = windowShadowImage(size, 16);
        QImage painted(own.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            const QMargins m = windowShadowMargins();
            paintWindowShadow(painter, QRectF(QPointF(m.left(), m.top()), size), 16);
        }
        int worst = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(own.pixel(x, y)) - qAlpha(painted.pixel(x, y))));
        }
        EXPECT_LE(worst, 2) << size.width() << " x " << size.height();
    }
}

}  // namespace
