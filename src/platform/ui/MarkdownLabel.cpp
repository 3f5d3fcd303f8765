/*
 * Converts inline Markdown to rich text in one forward reading and shows it in a label. Reader's
 * methods share one position and call each other for nested marks: run copies text, escaping it
 * piece by piece, and hands over to span or link at a mark. setMarkdown then derives the label's
 * focus behaviour from whether the result holds a link.
 */
#include "platform/ui/MarkdownLabel.h"

#include "platform/api/Workspace.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"

#include <QUrl>

namespace platform::ui {

namespace {

// Only addresses that open a page or a mail; anything else stays plain text.
bool isSafeLink(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    // A relative target such as page.html has an empty scheme and is refused.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

QString escapedAttribute(const QString& text) {
    QString out = text.toHtmlEscaped();
    // link puts the address between single quotes, which toHtmlEscaped leaves alone; an apostrophe
    // would otherwise end the attribute.
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

class Reader {
public:
    explicit Reader(const QString& text) : text(text) {}

    // Reads up to `end` or to the mark `closing`, and leaves the position on that mark for the
    // caller to step over. The outermost call passes no mark and reads to the end.
    QString run(qsizetype end, const QString& closing) {
        QString out;
        while (pos < end) {
            if (!closing.isEmpty() && text.mid(pos, closing.size()) == closing) return out;
            const QChar c = text.at(pos);
            if (c == u'\\' && pos + 1 < end && QStringLiteral("\\`*_[]()").contains(text.at(pos + 1))) {
                out += QString(text.at(pos + 1)).toHtmlEscaped();  // an escaped mark stands for itself
                pos += 2;
            } else if (c == u'`') {
                const qsizetype close = text.indexOf(u'`', pos + 1);
                // The partner must lie before `end`, so a code span cannot reach out of the bold,
                // italic or link text around it.
                if (close < 0 || close >= end) {
                    out += c;
                    ++pos;
                    continue;
                }
                out += QStringLiteral("<code>") + text.mid(pos + 1, close - pos - 1).toHtmlEscaped() +
                       QStringLiteral("</code>");
                pos = close + 1;
            } else if (text.mid(pos, 2) == u"**" || text.mid(pos, 2) == u"__") {
                // Double marks are tested before single ones; otherwise the first half of a bold
                // mark would open an italic span.
                out += span(text.mid(pos, 2), QStringLiteral("b"), end);
            } else if (c == u'*' || c == u'_') {
                out += span(QString(c), QStringLiteral("i"), end);
            } else if (c == u'[') {
                out += link(end);
            } else {
                out += QString(c).toHtmlEscaped();
                ++pos;
            }
        }
        return out;
    }

private:
    // A span between two equal marks. An opening mark is followed, and a closing one preceded, by
    // something other than white space (so "2 * 3" stays as written); without its closing mark the
    // opening one is plain text.
    QString span(const QString& mark, const QString& tag, qsizetype end) {
        const qsizetype start = pos + mark.size();
        qsizetype close = -1;
        if (start < end && !text.at(start).isSpace()) {
            // Starting one past `start` demands at least one character between the marks, so ****
            // stays as written.
            for (qsizetype at = text.indexOf(mark, start + 1); at >= 0 && at < end;
                 at = text.indexOf(mark, at + 1)) {
                if (!text.at(at - 1).isSpace()) {
                    close = at;
                    break;
                }
            }
        }
        pos = start;
        // The position is already past the mark, so the text after it is read in the ordinary way.
        if (close < 0) return mark.toHtmlEscaped();
        const QString inner = run(close, mark);
        pos = close + mark.size();
        // One arg() call with both values fills the places in a single pass; with chained calls, a
        // %1 typed in the text would be replaced too.
        return QStringLiteral("<%1>%2</%1>").arg(tag, inner);
    }

    QString link(qsizetype end) {
        const qsizetype closeText = text.indexOf(u']', pos + 1);
        if (closeText < 0 || closeText + 1 >= end || text.at(closeText + 1) != u'(') {
            // Only the bracket is consumed; what follows is read again as ordinary text.
            ++pos;
            return QStringLiteral("[");
        }
        const qsizetype closeUrl = text.indexOf(u')', closeText + 2);
        if (closeUrl < 0 || closeUrl >= end) {
            ++pos;
            return QStringLiteral("[");
        }
        // In [a](b) closeText is 2 and closeUrl 5, so the target is the one character at 4.
        const QString target = text.mid(closeText + 2, closeUrl - closeText - 2).trimmed();
        pos += 1;
        const QString label = run(closeText, QStringLiteral("]"));
        pos = closeUrl + 1;
        // A refused address is dropped and its label, with any formatting, remains.
        if (!isSafeLink(target)) return label;
        return QStringLiteral("<a href='%1'>%2</a>").arg(escapedAttribute(target), label);
    }

    // A reference, so the string must outlive the reader.
    const QString& text;
    qsizetype pos = 0;
};

}  // namespace

QString inlineMarkdownToHtml(const QString& markdown) {
    Reader reader(markdown);
    QString html = reader.run(markdown.size(), QString());
    // Rich text would show a line feed as a space. This runs last, since the reader would escape
    // the tag.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

MarkdownLabel::MarkdownLabel(const QString& markdown, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    // With this on, QLabel would open links itself and not emit linkActivated.
    setOpenExternalLinks(false);
    setFont(textStyle(TextStyle::body).font());
    connect(this, &QLabel::linkActivated, this, [](const QString& link) {
        if (Workspace::isInstalled()) Workspace::shared().open(QUrl(link));
    });
    setMarkdown(markdown);
}

void MarkdownLabel::setMarkdown(const QString& markdown) {
    source = markdown;
    const QString html = inlineMarkdownToHtml(markdown);
    setText(html);
    // Only a text with a link is a stop for Tab (Return then opens the link); any other text is no
    // control and takes no focus.
    const bool hasLink = html.contains(QStringLiteral("<a href="));
    setTextInteractionFlags(hasLink ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                    : Qt::LinksAccessibleByMouse);
    // Must follow the interaction flags: keyboard access to links makes QLabel set a strong focus
    // policy, which would let a click take the focus.
    setFocusPolicy(hasLink ? Qt::TabFocus : Qt::NoFocus);
    // Repeated calls reuse the ring already attached.
    if (hasLink) FocusRing::attach(this);
}

}  // namespace platform::ui
