// A drop-down list control as the dialogs use it, attached to a dialog's combo box by
// DDX_Control. Positions count from 0 in the order the texts were added; -1 means no selection.
// Adding texts never selects one: a list starts with nothing selected.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>

class QWidget;

namespace projkit::platform {

class CComboBox {
  public:
    bool IsAttached() const { return m_box != nullptr; }
    // Takes the QComboBox a template built (anything else leaves the wrapper unattached).
    void Attach(QWidget* widget);
    QComboBox* Widget() const { return m_box; }

    // Appends text; returns its position, or -1 when not attached.
    int AddString(const QString& text);
    int GetCount() const;
    // The selected position, or -1 when nothing is selected (or not attached).
    int GetCurSel() const;
    // Selects position index and returns it; an index outside the list clears the selection
    // and returns -1. Sends no selection-change command: only a user's choice does.
    int SetCurSel(int index);
    // The text at index; empty when there is none.
    QString GetLBText(int index) const;

  private:
    QPointer<QComboBox> m_box;
};

}  // namespace projkit::platform
