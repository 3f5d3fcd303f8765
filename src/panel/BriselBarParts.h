#pragma once
// The painted pieces of the panel's column besides the tiles: the weather header card, a section's
// caption and its tinted frame, and the borderless permission prompts.

#include "base/Preferences.h"
#include "panel/BriselBarView.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class WeatherHeaderView : public QAbstractButton {
    Q_OBJECT
public:
    WeatherHeaderView(const WeatherCard& card, std::function<void()> onClick, QWidget* parent = nullptr);
    const WeatherCard& card() const { return shown; }
    void setCard(const WeatherCard& card);
    QSize sizeHint() const override;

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
