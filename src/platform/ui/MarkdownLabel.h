#pragma once
// A label for a text with inline Markdown: **bold**, *italic* or _italic_, `code` and [links](url).
// Everything else in the text, HTML included, is shown as written: the text is escaped before the
// Markdown is read. A link opens through the workspace; a text with a link is a stop for Tab, one
// without is not.

#include <QLabel>
#include <QString>

namespace platform::ui {

// The text as rich text for a label: HTML-escaped, then the inline Markdown turned into tags. Marks
// without their closing partner stay as written.
QString inlineMarkdownToHtml(const QString& markdown);

class MarkdownLabel : public QLabel {
    Q_OBJECT
public:
    explicit MarkdownLabel(const QString& markdown = QString(), QWidget* parent = nullptr);

    void setMarkdown(const QString& markdown);
    QString markdown() const { return source; }

private:
    QString source;
};

}  // namespace platform::ui
