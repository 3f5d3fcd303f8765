#pragma once
// A segmented picker: a row of equal segments, at most one chosen. Each segment has a title and/or a
// symbol and a tag; the selection is a tag, and a tag that no segment carries chooses none. Segments
// are child buttons named "NAME.TAG" so scripts can press them; `selection` is the user property, set
// from a tag or a segment's title. The picker is one stop for Tab: its focus ring surrounds one
// segment, Left and Right move the ring to the neighbouring segment (in the reading direction), and
// Space or Return press the segment in the ring.

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <vector>

namespace platform::ui {

class SegmentedPicker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged USER true)
public:
    struct Segment {
        QString title;
        QString symbol;  // a system symbol name, or empty
        QString tag;
    };

    explicit SegmentedPicker(QWidget* parent = nullptr);

    void setSegments(const std::vector<Segment>& segments);
    const std::vector<Segment>& segments() const { return items; }

    // The chosen segment's index, -1 for none.
    int currentIndex() const { return chosen; }
    void setCurrentIndex(int index);
    // The chosen segment's tag, empty for none.
    QString selection() const;
    // Chooses the segment with that tag, else the one with that title, else none.
    void setSelection(const QString& tagOrTitle);

    QAbstractButton* segmentButton(int index) const;
    // The segment in the focus ring, -1 when there are no segments.
    int focusedIndex() const { return focused; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // Only for the user's choice (a press of a segment), with the new selection.
    void activated(const QString& tag);
    // Every change of the selection.
    void selectionChanged(const QString& tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveFocus(int step);
    void layoutSegments();
    void nameSegments();
    double segmentWidth() const;
    std::vector<Segment> items;
    std::vector<QAbstractButton*> buttons;
    int chosen = -1;
    int focused = -1;
};

}  // namespace platform::ui
