/*
 * Moves values between a dialog's controls and the caller's variables, in the direction IsSaving
 * gives, and checks them. The DDX functions get their control through PrepareCtrl, which also
 * makes it the current one in the CDataExchange. The DDV functions take no id and act on that
 * current control, so each belongs directly after the DDX call for its field. Refused input goes
 * to Fail, which records it and reports the first one. LengthLimit enforces a character limit
 * while the user types.
 */
#include "platform/data_exchange.h"

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/number_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace projkit::platform {

namespace {

// Display precisions of number fields: all the digits a float or a double holds reliably.
constexpr int kFloatDigits = 6;
constexpr int kDoubleDigits = 15;

// The character limit of an edit. Unlike QLineEdit's maxLength it refuses only what the user
// adds (a paste keeps what fits), and it never cuts a text the program sets.
class LengthLimit : public QValidator {
  public:
    // The edit is the parent and so deletes the validator. Following textChanged keeps
    // m_previousLength at the length of the text before the next edit, which validate compares
    // against.
    LengthLimit(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit) {
        m_previousLength = static_cast<int>(edit->text().size());
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_previousLength = static_cast<int>(text.size()); });
    }

    void SetLimit(int limit) { m_limit = limit; }
    void SetProgrammatic(bool on) { m_programmatic = on; }

    // With limit 5 and the text "abcd", pasting "XYZ" after "ab" gives "abXYZcd" with pos 5. The
    // excess is 7 - 5 = 2, so the two characters before the cursor go, leaving "abXcd" with pos 3.
    State validate(QString& input, int& pos) const override {
        const int length = static_cast<int>(input.size());
        // The last condition lets the user shorten a text that is already over the limit. If the
        // program set 8 characters with a limit of 5, deleting one is accepted although 7 is still
        // too long.
        if (m_programmatic || length <= m_limit || length <= m_previousLength) {
            return Acceptable;
        }
        // Drop the excess of what was just inserted, which ends at the cursor.
        const int excess = length - std::max(m_limit, m_previousLength);
        // Fewer characters stand before the cursor than have to go, so the insertion can't be
        // trimmed there and the whole edit is refused.
        if (excess > pos) {
            return Invalid;
        }
        input.remove(pos - excess, excess);
        pos -= excess;
        return Acceptable;
    }

  private:
    int m_limit;
    int m_previousLength = 0;
    bool m_programmatic = false;
};

// Returns true only when a number was read from the control into value. On loading, on a missing
// control or on text that doesn't parse it returns false and leaves value as it was.
bool ExchangeNumber(CDataExchange& dx, int id, double& value, int precision) {
    QWidget* control = dx.PrepareCtrl(id);
    if (control == nullptr) {
        return false;
    }
    if (!dx.IsSaving()) {
        SetWindowText(control, FormatFieldNumber(value, precision));
        return false;
    }
    double read = 0.0;
    if (!ParseFieldNumber(GetWindowText(control), read)) {
        dx.Fail(QStringLiteral("Please enter a number."));
        return false;
    }
    value = read;
    return true;
}

// Both bounds are allowed values. A control already refused is skipped, because value then still
// holds the old number and not what the user typed.
void CheckRange(CDataExchange& dx, double value, double minimum, double maximum) {
    if (dx.ControlRefused() || !dx.IsSaving()) {
        return;
    }
    if (value < minimum || value > maximum) {
        dx.Fail(RangePrompt(minimum, maximum));
    }
}

}  // namespace

QString RangePrompt(double minimum, double maximum) {
    return QStringLiteral("Please enter a number between %1 and %2.")
        .arg(FormatFieldNumber(minimum, kDoubleDigits), FormatFieldNumber(maximum, kDoubleDigits));
}

QWidget* CDataExchange::PrepareCtrl(int id) {
    QWidget* control = m_dialog.GetDlgItem(id);
    if (control == nullptr) {
        std::fprintf(stderr, "data exchange: dialog \"%s\" has no control %d\n",
                     qPrintable(m_dialog.Template().caption), id);
        return nullptr;
    }
    m_lastControl = control;
    // A refusal concerns one control only, so the checks for the next one run again. m_failed is
    // not reset here and goes on marking the whole exchange as failed.
    m_controlRefused = false;
    return control;
}

QString NamedPrompt(const QWidget* control, const QString& prompt) {
    const QString name = control != nullptr ? control->accessibleName() : QString();
    if (name.isEmpty()) {
        return prompt;
    }
    // A control named "Scale" gives "Scale: Please enter a number."
    return name + QStringLiteral(": ") + prompt;
}

void CDataExchange::Fail(const QString& prompt) {
    // Taken before m_failed is set; later failures are still recorded but show no message and move
    // no focus.
    const bool first = !m_failed;
    m_failed = true;
    m_controlRefused = true;
    if (m_quiet || !first) {
        return;
    }
    ShowMessage(NamedPrompt(m_lastControl, prompt), &m_dialog);
    if (m_lastControl == nullptr) {
        return;
    }
    // Done after the message, so the user returns to the refused field, with its text selected for
    // retyping.
    m_lastControl->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_lastControl)) {
        edit->selectAll();
    }
}

void DDX_Text(CDataExchange& dx, int id, QString& value) {
    QWidget* control = dx.PrepareCtrl(id);
    if (control == nullptr) {
        return;
    }
    if (dx.IsSaving()) {
        value = GetWindowText(control);
    } else {
        SetWindowText(control, value);
    }
}

void DDX_Text(CDataExchange& dx, int id, double& value) {
    ExchangeNumber(dx, id, value, kDoubleDigits);
}

void DDX_Text(CDataExchange& dx, int id, float& value) {
    // Goes through a double copy, which is narrowed back only after a successful read; otherwise
    // the caller's float stays untouched.
    double wide = value;
    if (ExchangeNumber(dx, id, wide, kFloatDigits)) {
        value = static_cast<float>(wide);
    }
}

// The value is a position among the group's radio buttons, not a control id: with three buttons
// and the last one checked it is 2, and with none checked it is -1.
void DDX_Radio(CDataExchange& dx, int firstId, int& value) {
    QWidget* first = dx.PrepareCtrl(firstId);
    if (first == nullptr) {
        return;
    }
    // The group: radio buttons from the first up to the next control that starts a group.
    const CDialog& dialog = dx.Dialog();
    std::vector<QRadioButton*> buttons;
    const int start = first->property("templateIndex").toInt();
    const auto& controls = dialog.Template().controls;
    for (int i = start; i < static_cast<int>(controls.size()); ++i) {
        // The first button may carry WS_GROUP itself, so the test starts with the control after
        // it; otherwise the group would end up empty.
        if (i > start && (controls[i].style & WS_GROUP) != 0) {
            break;
        }
        // Other controls between the buttons are passed over and don't count in the position.
        if (auto* radio = qobject_cast<QRadioButton*>(dialog.ControlAt(i))) {
            buttons.push_back(radio);
        }
    }
    if (dx.IsSaving()) {
        value = -1;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                value = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // An exclusive group keeps one button checked; lift that while the whole group is set.
    QButtonGroup* group = buttons.empty() ? nullptr : buttons.front()->group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive) {
        group->setExclusive(false);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A value of -1, or one past the last button, matches none and unchecks them all. An
        // exclusive group would refuse to uncheck its checked button.
        buttons[i]->setChecked(static_cast<int>(i) == value);
    }
    if (exclusive) {
        group->setExclusive(true);
    }
}

// The size check applies only when saving. The limit is set on the edit in both directions, so
// loading a dialog already restricts typing.
void DDV_MaxChars(CDataExchange& dx, const QString& value, int maxChars) {
    if (dx.ControlRefused()) {
        return;
    }
    if (dx.IsSaving() && value.size() > maxChars) {
        dx.Fail(QStringLiteral("Please enter no more than %1 characters.").arg(maxChars));
        return;
    }
    // The edit of the DDX_Text just before.
    if (QWidget* edit = dx.LastControl()) {
        LimitText(edit, maxChars);
    }
}

void DDV_MinMaxFloat(CDataExchange& dx, float value, float minimum, float maximum) {
    CheckRange(dx, value, minimum, maximum);
}

void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum) {
    CheckRange(dx, value, minimum, maximum);
}

void LimitText(QWidget* control, int maxChars) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (edit == nullptr) {
        return;
    }
    // A limit already on the edit is changed in place, so repeated exchanges don't pile up
    // validators. The dynamic_cast is needed because LengthLimit has no Q_OBJECT for qobject_cast
    // to use.
    if (auto* limit = dynamic_cast<LengthLimit*>(const_cast<QValidator*>(edit->validator()))) {
        limit->SetLimit(maxChars);
        return;
    }
    edit->setValidator(new LengthLimit(edit, maxChars));
}

void SetWindowText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        auto* limit = dynamic_cast<LengthLimit*>(const_cast<QValidator*>(edit->validator()));
        if (limit != nullptr) {
            // setText runs the validator too; without this flag a text over the limit would be
            // trimmed like a paste.
            limit->SetProgrammatic(true);
        }
        edit->setText(text);
        if (limit != nullptr) {
            limit->SetProgrammatic(false);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(text);
    } else if (control != nullptr) {
        control->setWindowTitle(text);
    }
}

// Reads the same property that SetWindowText sets for each kind of control; null gives an empty
// text.
QString GetWindowText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        return box->title();
    }
    return control != nullptr ? control->windowTitle() : QString();
}

}  // namespace projkit::platform
