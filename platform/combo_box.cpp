/*
 * Wraps a QComboBox behind list-box style calls that work with positions. The box is held by a
 * QPointer, so before Attach, after a failed cast or once the box is destroyed, the methods return
 * -1, 0 or an empty text.
 */
#include "platform/combo_box.h"

#include <QComboBox>

namespace projkit::platform {

void CComboBox::Attach(QWidget* widget) {
    m_box = qobject_cast<QComboBox*>(widget);
}

int CComboBox::AddString(const QString& text) {
    if (m_box == nullptr) {
        return -1;
    }
    // Read before adding, so that only a selection made by addItem itself is undone.
    const int selected = m_box->currentIndex();
    m_box->addItem(text);
    // QComboBox selects the first text added to an empty list; a list box does not.
    if (selected == -1 && m_box->currentIndex() != -1) {
        m_box->setCurrentIndex(-1);
    }
    return m_box->count() - 1;
}

int CComboBox::GetCount() const {
    return m_box != nullptr ? m_box->count() : 0;
}

int CComboBox::GetCurSel() const {
    return m_box != nullptr ? m_box->currentIndex() : -1;
}

int CComboBox::SetCurSel(int index) {
    if (m_box == nullptr) {
        return -1;
    }
    // With three texts, 0 to 2 are valid; 3 clears the selection.
    if (index < 0 || index >= m_box->count()) {
        m_box->setCurrentIndex(-1);
        return -1;
    }
    m_box->setCurrentIndex(index);
    return index;
}

QString CComboBox::GetLBText(int index) const {
    if (m_box == nullptr || index < 0 || index >= m_box->count()) {
        return {};
    }
    return m_box->itemText(index);
}

}  // namespace projkit::platform
