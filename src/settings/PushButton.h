#pragma once
// A push button in the platform's default style: a rounded, raised plate with a title and an optional
// system symbol before it, in three control sizes. The prominent look (the default button, which the
// Return key presses) fills the plate with the accent colour. Tab reaches it, its focus ring surrounds
// the plate, and Space or Return presses it.

#include <QAbstractButton>
#include <QRectF>
#include <QString>

class PushButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { small, regular, large };

    explicit PushButton(Size size = Size::regular, QWidget* parent = nullptr);

    // The title is shown as given; a '&' is no mnemonic.
    void setTitle(const QString& title);
    QString title() const { return label; }
    void setSymbol(const QString& symbol);
    QString symbol() const { return symbolName; }
    void setProminent(bool prominent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF plateRect() const;
    double fontSize() const;
    double plateHeight() const;
    double horizontalPadding() const;
    Size size;
    QString label;
    QString symbolName;
    bool prominent = false;
};
