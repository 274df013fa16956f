// A pair pasted into the window's Lat or Long field ("40.446, -79.982", "40°26'46.3"N
// 79°58'56.0"W", "POINT (-79.982 40.446)"), as web maps copy a point, fills both fields.
//
// PastedPair watches one edit for every way text is put into it at once: the paste keys
// (Ctrl+V, Shift+Insert), the context menu's Paste, a middle click (the X selection) and a drop.
// It hands the text to take before the edit sees it, so that the edit's length limit never cuts
// a pair short (a cut "...56.0"W" would lose its hemisphere letter); take returns false for text
// that is not a pair, which is then pasted as always.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

namespace projkit::dialogs {

class PastedPair : public QObject {
  public:
    using Take = std::function<bool(const QString& text)>;

    // Watches edit for as long as it lives.
    PastedPair(QLineEdit* edit, Take take);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* edit_;
    Take take_;
};

}  // namespace projkit::dialogs
