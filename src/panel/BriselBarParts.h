#pragma once
// The painted pieces of the panel's column besides the tiles: the weather header card, a section's
// caption and its tinted frame, and the borderless permission prompts.

#include "base/Preferences.h"
#include "panel/BriselBarView.h"

#include <QAbstractButton>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// Where the weather card's parts stand (the view's coordinates) and what they show: the leading column
// holds the place with the location glyph 3 points after its visible text, above the temperature; the
// trailing column the condition's glyph, its text and today's high and low, as wide as they need (at
// most half the card), and the leading column takes the rest. Texts that do not fit are cut with an
// ellipsis; each rectangle is as wide as its text as shown. Mirrored in a right-to-left layout.
struct WeatherHeaderParts {
    QRectF place;
    QString placeText;
    QRectF location;
    QRectF temperature;
    QString temperatureText;
    QRectF conditionGlyph;
    QRectF condition;
    QString conditionText;
    std::optional<QRectF> highLow;
    QString highLowText;
};

class WeatherHeaderView : public QAbstractButton {
    Q_OBJECT
public:
    WeatherHeaderView(const WeatherCard& card, std::function<void()> onClick, QWidget* parent = nullptr);
    const WeatherCard& card() const { return shown; }
    void setCard(const WeatherCard& card);
    QSize sizeHint() const override;
    WeatherHeaderParts parts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WeatherCard shown;
};

// The caption above a section: the title in capitals, 10 points semibold, letter-spaced, secondary.
class SectionCaption : public QWidget {
    Q_OBJECT
public:
    SectionCaption(const QString& title, QWidget* parent = nullptr);
    QString text() const { return caption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption;
};

// A section's content on the primary colour at 5 %, in a rounded rectangle of radius 17, inset by the
// style's padding.
class SectionFrame : public QWidget {
    Q_OBJECT
public:
    SectionFrame(TileStyle style, QWidget* parent = nullptr);
    static int inset(TileStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A borderless button of a symbol and a caption-font title.
class PromptButton : public QAbstractButton {
    Q_OBJECT
public:
    PromptButton(const QString& title, const QString& symbol, double topInset, std::function<void()> onClick,
                 QWidget* parent = nullptr);
    QString titleText() const { return title; }
    QString symbolName() const { return symbol; }
    QSize sizeHint() const override;
    // The button's own rectangle, below its extra inset.
    QRect buttonRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title;
    QString symbol;
    double topInset;
};
