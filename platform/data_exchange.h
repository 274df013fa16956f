// Data exchange between a dialog's members and its controls, and the checks made on the way in.
//
// A dialog's DoDataExchange lists one routine per control, in the order the exchange runs:
//
//   void CFindZoneDlg::DoDataExchange(CDataExchange& dx) {
//       DDX_Text(dx, kIdLat, m_lat);
//       DDV_MinMaxFloat(dx, m_lat, -180.0f, 180.0f);
//       ...
//   }
//
// Saving (UpdateData(true)) copies controls to members and checks them; showing
// (UpdateData(false)) copies members to controls and checks nothing. A text that is not a
// number leaves its member as it was; a value refused by a check after its exchange (a range,
// a length) stays in its member as read. A refusal fails the exchange; the other controls are still
// taken, so a refusal throws away nothing the user corrected elsewhere. The first refusal of an
// exchange shows its prompt through ShowMessage, named by the control's accessible name ("UTM X:
// Please enter a number."), and gives the focus to that control (an edit gets its whole text
// selected); later refusals of the same exchange say nothing more. A quiet exchange
// (CDialog::SaveValidData) shows no prompt and moves no focus.
//
// The prompts:
//   "Please enter a number."                      a number field that does not hold a number
//   "Please enter a number between %1 and %2."    a number out of range (bounds in "%.*g" 15)
//   "Please enter no more than %1 characters."    a text longer than its limit
#pragma once

#include <QString>

class QWidget;

namespace projkit::platform {

class CDialog;

class CDataExchange {
  public:
    CDataExchange(CDialog& dialog, bool saveAndValidate, bool quiet = false)
        : m_dialog(dialog), m_saveAndValidate(saveAndValidate), m_quiet(quiet) {}

    CDialog& Dialog() const { return m_dialog; }
    // True while saving (controls to members, with checks).
    bool IsSaving() const { return m_saveAndValidate; }
    // True once a check has refused a control.
    bool HasFailed() const { return m_failed; }
    // True when the prepared control has been refused: the checks after it do nothing.
    bool ControlRefused() const { return m_controlRefused; }

    // Makes control `id` the one a later check refers to, and returns it; nullptr (and a
    // message on stderr, as a programming error) when the dialog has no such control.
    QWidget* PrepareCtrl(int id);
    // Refuses the prepared control and fails the exchange; the first refusal of a prompting
    // exchange shows the prompt with the control's name and focuses the control (selecting an
    // edit's text).
    void Fail(const QString& prompt);
    // The control of the last PrepareCtrl, or nullptr.
    QWidget* LastControl() const { return m_lastControl; }

  private:
    CDialog& m_dialog;
    bool m_saveAndValidate;
    bool m_quiet;
    bool m_failed = false;
    bool m_controlRefused = false;
    QWidget* m_lastControl = nullptr;
};

// The whole text of an edit (or of any control with text).
void DDX_Text(CDataExchange& dx, int id, QString& value);
// A number field: saving runs the number check of ParseFieldNumber and stores the double;
// showing writes "%.*g" with 15 significant digits.
void DDX_Text(CDataExchange& dx, int id, double& value);
// The same in single precision: the accepted double is rounded to float; shown with 6 digits.
void DDX_Text(CDataExchange& dx, int id, float& value);

// The radio group whose first button is firstId (the group runs to the next control with
// WS_GROUP, its radio buttons counted from 0 in template order). Saving: value becomes the
// index of the checked button, -1 when none is. Showing: checks button `value` and unchecks the
// others; a value outside the group unchecks them all.
void DDX_Radio(CDataExchange& dx, int firstId, int& value);

// After a DDX_Text on an edit: saving refuses a text longer than maxChars. Whenever the check
// passes, and when showing, the edit takes at most maxChars typed or pasted characters. A
// longer text set by the program stays whole (and is refused at the next saving exchange).
void DDV_MaxChars(CDataExchange& dx, const QString& value, int maxChars);

// After a DDX_Text: saving refuses a value below minimum or above maximum (both allowed).
// Showing checks nothing. The float form compares in double precision.
void DDV_MinMaxFloat(CDataExchange& dx, float value, float minimum, float maximum);
void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum);

// The prompt of a number out of range: "Please enter a number between -90 and 90.".
QString RangePrompt(double minimum, double maximum);
// A prompt about control, led by the control's accessible name: "UTM X: Please enter a
// number." (the prompt alone for a control without a name).
QString NamedPrompt(const QWidget* control, const QString& prompt);

// Attaches a control object to control `id` at the first exchange in either direction; later
// exchanges leave it alone. The object provides `bool IsAttached() const` and
// `void Attach(QWidget* widget)`.
template <typename Control>
void DDX_Control(CDataExchange& dx, int id, Control& control) {
    if (control.IsAttached()) {
        return;
    }
    if (QWidget* widget = dx.PrepareCtrl(id)) {
        control.Attach(widget);
    }
}

// Limits an edit to maxChars typed or pasted characters without cutting the text it holds.
void LimitText(QWidget* edit, int maxChars);
// Sets a control's text as the program does: an edit's limit does not cut it.
void SetWindowText(QWidget* control, const QString& text);
// The text of a control (edit, label, button, group box).
QString GetWindowText(const QWidget* control);

}  // namespace projkit::platform
