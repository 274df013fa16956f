/*
 * Breaks text into lines by pen advance and draws them one font height apart. One routine supplies
 * the lines for height queries, size hints and painting, so the three agree while font, width,
 * wrapping and buddy stay the same. The buddy also decides whether ampersands count as mnemonics.
 * A label holding a pixmap leaves sizing and painting to QLabel.
 */
#include "platform/static_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace projkit::platform {

namespace {

// The text as it is drawn: a mnemonic ampersand takes no room, a doubled one shows once.
QString WithoutMnemonics(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the ampersand and then appending its successor turns "&File" into "File" and
        // "&&" into "&". A lone ampersand at the very end is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown.append(text[i]);
    }
    return shown;
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The lines of one paragraph (no line feeds): as many words on each line as its width holds.
void WrapParagraph(const QString& paragraph, const QFontMetrics& metrics, int width,
                   bool showMnemonic, QStringList& lines) {
    const auto advance = [&](const QString& part) {
        return metrics.horizontalAdvance(showMnemonic ? WithoutMnemonics(part) : part);
    };
    const qsizetype size = paragraph.size();
    qsizetype start = 0;
    do {
        // The end of the last word that fits, and the end of the first word in any case.
        qsizetype fitted = -1;
        qsizetype end = start;
        while (end < size) {
            while (end < size && IsBlank(paragraph[end])) {
                ++end;
            }
            while (end < size && !IsBlank(paragraph[end])) {
                ++end;
            }
            // Measures from the line's start, inner blanks included. With 10-pixel characters and
            // a width of 50, "ab cd ef" accepts "ab" (20) and "ab cd" (50), then breaks at 80 and
            // leaves "ef" for the next line. The first word skips this test, so each pass consumes
            // something and the outer loop ends.
            if (fitted >= 0 && advance(paragraph.mid(start, end - start)) > width) {
                break;
            }
            fitted = end;
            if (advance(paragraph.mid(start, end - start)) > width) {
                break;  // a word wider than the line stands alone
            }
        }
        // Still negative only if the inner loop never ran, as for an empty paragraph; the line
        // appended then is empty, which keeps the gap between two line feeds.
        if (fitted < 0) {
            fitted = size;  // blanks only
        }
        lines.append(paragraph.mid(start, fitted - start));
        start = fitted;
        while (start < size && IsBlank(paragraph[start])) {
            ++start;
        }
    } while (start < size);
}

}  // namespace

QStringList StaticTextLines(const QString& text, const QFont& font, int width, bool wordWrap,
                            bool showMnemonic) {
    QStringList lines;
    const QFontMetrics metrics(font);
    // Empty text still splits into one empty paragraph, so there is at least one line.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (wordWrap) {
            WrapParagraph(paragraph, metrics, width, showMnemonic, lines);
        } else {
            lines.append(paragraph);
        }
    }
    return lines;
}

CStaticText::CStaticText(QWidget* parent) : QLabel(parent) {
    // Keeps QLabel from detecting rich text, since the measuring and drawing here take every
    // character literally.
    setTextFormat(Qt::PlainText);
}

QStringList CStaticText::Lines() const {
    return LinesFor(contentsRect().width());
}

QStringList CStaticText::LinesFor(int width) const {
    return StaticTextLines(text(), font(), width, wordWrap(), ShowsMnemonic());
}

bool CStaticText::ShowsMnemonic() const {
    // As QLabel does: a label with a buddy takes its ampersands as mnemonics.
    return buddy() != nullptr;
}

int CStaticText::heightForWidth(int width) const {
    if (!pixmap().isNull()) {
        return QLabel::heightForWidth(width);
    }
    const QMargins margins = contentsMargins();
    // Wrapping uses the width inside the margins: 110 with margins of 5 on either side wraps at
    // 100.
    const int inner = width - margins.left() - margins.right();
    return static_cast<int>(LinesFor(inner).size()) * QFontMetrics(font()).height() +
           margins.top() + margins.bottom();
}

QSize CStaticText::sizeHint() const {
    if (!pixmap().isNull()) {
        return QLabel::sizeHint();
    }
    // Unwrapped, as wide as the widest line; wrapped, at the label's present width.
    const QMargins margins = contentsMargins();
    // The 0 has no effect, because unwrapped text breaks at line feeds only.
    const QStringList lines = wordWrap() ? Lines() : LinesFor(0);
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(
            widest, metrics.horizontalAdvance(ShowsMnemonic() ? WithoutMnemonics(line) : line));
    }
    const int height = static_cast<int>(lines.size()) * QFontMetrics(font()).height();
    return {widest + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize CStaticText::minimumSizeHint() const {
    return sizeHint();
}

void CStaticText::paintEvent(QPaintEvent* event) {
    if (!pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QStringList lines = Lines();
    const int lineHeight = QFontMetrics(font()).height();
    // Swaps left and right for a right-to-left layout unless the alignment is absolute.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = area.top();
    if ((align & Qt::AlignVCenter) != 0) {
        // Two 15-pixel lines in a height of 40 start 5 lower; in a height of 20 they start 5 above
        // the area, overflowing equally at both ends.
        top += (area.height() - static_cast<int>(lines.size()) * lineHeight) / 2;
    }
    // The lines are already broken, so the style must not wrap them again, and ink may overhang a
    // line's rectangle.
    int flags = static_cast<int>(align & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                Qt::TextSingleLine | Qt::TextDontClip;
    if (ShowsMnemonic()) {
        flags |= Qt::TextShowMnemonic;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this)) {
            // The ampersand still disappears, but no underline is drawn.
            flags |= Qt::TextHideMnemonic;
        }
    }
    for (const QString& line : lines) {
        const QRect lineRect(area.left(), top, area.width(), lineHeight);
        style()->drawItemText(&painter, lineRect, flags, palette(), isEnabled(), line,
                              foregroundRole());
        top += lineHeight;
    }
}

}  // namespace projkit::platform
