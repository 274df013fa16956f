// The static text control of a dialog: a QLabel that lays out its words the way dialog texts
// have always been laid out, by the pen's advance.
//
// A template's texts were measured against its rectangles in the template's font. Where the
// dialog runs on a stand-in face (see dialog_template.h), the rectangles scale with the
// stand-in's average letter width, and a text comes out about as wide as it was designed,
// give or take a pixel. QLabel's own wrapping also counts the ink that the last glyph of a line
// puts beyond its advance (the right bearing of the "t" in "at"), so a one-line text that fits
// its rectangle by the pen's advance, with a pixel to spare, wrapped onto a second line that
// the rectangle has no room for, and its last word disappeared.
//
// The rule here is the classic word-break rule of a static text: words go onto a line while the
// pen's advance to the end of the last word, in whole pixels as text extents have always been
// measured (and as the link label fits itself), stays within the width; blanks where a line breaks
// are dropped (the next line starts at its first word); a word wider than the whole width
// stands alone on its line and is cut at the edge; a line feed starts a new line. Ink that
// overhangs the last advance may touch the edge and is cut there, by less than a pixel. Lines
// are one font height apart, from the top (from the middle with SS_CENTERIMAGE), each aligned
// left, centred or right as the label's alignment says. Without word wrap (a link label) only
// line feeds break lines.
//
// heightForWidth and sizeHint answer by the same rule, so that what a dialog asks of the label
// is what it draws.
#pragma once

#include <QLabel>
#include <QStringList>

class QFont;

namespace projkit::platform {

// The lines of text as a static text of this width shows them in font, with or without word
// wrap. A label's mnemonic ampersands count with no width when showMnemonic is true.
QStringList StaticTextLines(const QString& text, const QFont& font, int width, bool wordWrap,
                            bool showMnemonic = false);

class CStaticText : public QLabel {
  public:
    explicit CStaticText(QWidget* parent = nullptr);

    // The lines the label shows at its current width.
    QStringList Lines() const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList LinesFor(int width) const;
    bool ShowsMnemonic() const;
};

}  // namespace projkit::platform
