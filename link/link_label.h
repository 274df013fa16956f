// LinkLabel turns a static text of a dialog into a web link: underlined text in the link
// colour (the visited colour once its address was opened, the hover colour while the pointer is
// over it), the pointing-hand cursor, a tooltip with the address, and a click that opens the
// address in the user's browser or says why it could not.
//
// The label is not a widget of its own: the dialog layer builds every static text as a QLabel
// before any exchange runs, and a Qt widget cannot change its class afterwards. Attach takes
// that QLabel over in place: it watches the label's events through an event filter and shows
// its colours through the label's palette (WindowText). The QLabel stays where and what it was;
// the link object only decorates it, so the label goes on belonging to its dialog.
//
// Hover: the pointer counts as over the label from its first move onto it and until it moves
// outside the label's rectangle (the right and bottom edges count as outside) or the label gets
// a Leave event, which also covers a window (a message box) taking the pointer away.
// A click is a press and a release of the left button on the label, as for a button; a double
// click counts once. The click starts the opening and returns at once (link/opener.h); the
// label turns to the visited colour, or beeps and says why, when the outcome arrives. A click
// while an opening is pending starts nothing more.
//
// Keyboard and assistive technology: a static text that its template makes a tab stop takes the
// focus by Tab, shows the style's focus frame then, and opens its address on Enter or Space.
// Screen readers see a link (its role, its text as name, visited or not) whose press action
// opens it. The colours keep at least 4.5:1 contrast against the window's background: where the
// link, visited or hover colour has less (a dark theme), a shade of it nearer white or black is
// shown instead.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include "link/opener.h"

class QEvent;
class QPoint;
class QWidget;

namespace projkit::link {

class LinkLabel : public QObject {
  public:
    // Reads the highlight colour of the application's palette as the hover colour; creates no
    // window.
    LinkLabel();
    ~LinkLabel() override;
    LinkLabel(const LinkLabel&) = delete;
    LinkLabel& operator=(const LinkLabel&) = delete;

    // Whether the label has taken over its static text.
    bool IsAttached() const;
    // Takes over widget, a QLabel (anything else is left alone), once: the address takes the
    // label's text if it is empty, the label shows the address if its text is empty; the label's
    // own font is underlined, the label fitted to its text, the cursor, tooltip and colours set,
    // and clicks watched.
    void Attach(QWidget* widget);

    // Sets the address that a click opens and the tooltip shows; the shown text stays, and the
    // label is fitted to it again.
    void SetAddress(const QString& address);
    const QString& Address() const { return address_; }

    // Sets the visited state and repaints the label in its colour.
    void MarkVisited(bool visited);

    // What a click does: start opening the address; its outcome goes to OnOpened.
    void OnLinkClicked();
    // On success shows the visited colour; otherwise beeps and says why.
    void OnOpened(OpenCode code);
    // Tells the user why opening failed, in a message box owned by the label's window.
    void ShowOpenError(OpenCode code) const;

    // What opens the address (tests give it a fake desktop and a shorter time limit).
    Opener& GetOpener() { return opener_; }

    QColor LinkColor() const { return linkColor_; }
    QColor VisitedColor() const { return visitedColor_; }
    QColor HoverColor() const { return hoverColor_; }
    bool IsMouseOver() const { return mouseOver_; }
    bool IsVisited() const { return visited_; }
    // The colour the text has in the current state.
    QColor CurrentTextColor() const;
    // The colour it is shown in: CurrentTextColor, or where that has less than 4.5:1 contrast
    // against the label's window background (a dark theme), the nearest shade of it that has.
    QColor ShownTextColor() const;
    // The contrast ratio of two colours (1 to 21), from their relative luminance.
    static double Contrast(const QColor& first, const QColor& second);
    // text where it has 4.5:1 against background; else text mixed towards white (on a dark
    // background) or black (on a light one) just enough to reach it.
    static QColor Readable(const QColor& text, const QColor& background);
    // The label taken over, or nullptr.
    QLabel* Label() const { return qobject_cast<QLabel*>(widget_.data()); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FitToText();
    void ShowTextColor();
    void OnMouseMove(const QPoint& point);
    void EndHover();

    QColor linkColor_;
    QColor visitedColor_;
    QColor hoverColor_;
    bool mouseOver_ = false;
    bool visited_ = false;
    bool underlined_ = true;
    bool fitToText_ = true;
    QString address_;
    QFont underlineFont_;
    QPointer<QWidget> widget_;  // the QLabel taken over
    bool pressed_ = false;      // the left button went down on the label
    bool settingPalette_ = false;
    Opener opener_;
};

}  // namespace projkit::link
