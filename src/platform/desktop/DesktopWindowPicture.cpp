/*
 * Composes the main display in layers: background and menu bar first, then the program's top-level
 * windows, then the open menus. paintDesktop draws the first two on a caller's painter and leaves
 * its state as it was; renderDesktopPicture starts with it and adds the rest on its own image.
 */
#include "platform/desktop/DesktopWindowPicture.h"

#include "platform/desktop/DesktopModel.h"
#include "platform/desktop/ScriptWidgets.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace platform::desktop {

QFont desktopFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(10);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintDesktop(QPainter& painter, const DesktopModel& model) {
    painter.save();
    painter.setFont(desktopFont());
    model.paintBackground(painter);
    model.paintMenuBar(painter);
    painter.restore();
}

QImage renderDesktopPicture(const DesktopModel& model, const QWidget* excluded) {
    // Rounded up so that a fractional size keeps its last partial pixel: 1440.5 becomes 1441.
    const QSize size(static_cast<int>(std::ceil(model.mainDisplayWidth())),
                     static_cast<int>(std::ceil(model.mainDisplayHeight())));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintDesktop(painter, model);

    // Back to front; the desktop's own menu popups are drawn by the model below.
    std::vector<QWidget*> windows = scriptWidgets::visibleWindows(excluded);
    const QPoint origin = scriptWidgets::desktopOrigin();
    // Read from the end, so the list's first window is painted last and covers the others.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* window = *it;
        if (qobject_cast<QMenu*>(window)) continue;
        const QPixmap picture = window->grab();
        painter.drawPixmap(window->geometry().topLeft() - origin, picture);
    }

    // paintDesktop restored the painter's earlier font, so the menus need it set again.
    painter.setFont(desktopFont());
    model.paintMenus(painter);
    painter.end();
    return image;
}

}  // namespace platform::desktop
