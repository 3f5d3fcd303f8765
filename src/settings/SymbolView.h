#pragma once
// An icon in a fixed frame: a system symbol in a colour, centred at its own size, or a picture scaled
// to fit the frame with its proportions and its own colours. Draws nothing for an unknown symbol.

#include "platform/ui/Colors.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QSize& frame, QWidget* parent = nullptr);

    void setSymbol(const QString& name, double pointSize, const QColor& color);
    void setSymbol(const QString& name, double pointSize, platform::ui::Foreground style);
    void setImage(const QImage& image);

    // "symbol:NAME", "image", or empty: what a dump says of the icon.
    QString description() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol;
    double pointSize = 13;
    QColor color;
    std::optional<QImage> image;  // scaled to the frame
    qint64 source = 0;
};
