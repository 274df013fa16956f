// The dialog base: a modal dialog built from a template, with its data exchange and its
// commands routed by control id.
//
// A dialog class derives from CDialog, passes its template to the constructor, keeps its data
// in members, overrides DoDataExchange to move them between members and controls, and maps the
// commands it handles in its constructor:
//
//   CFindZoneDlg::CFindZoneDlg() : CDialog(resources::FindZoneTemplate()) {
//       MapCommand(kIdFind, [this] { OnFind(); });
//   }
//
// Life of a dialog: construct; set members; DoModal() builds the window (Create), runs
// OnInitDialog (whose base shows the members through UpdateData(false)), puts the focus on the
// first tab stop when OnInitDialog returns true, centres the window when the template's
// position is 0, 0, and runs a modal loop until EndDialog, whose result DoModal returns.
//
// Finding controls: every control the template builds carries the dynamic properties
// "controlId" (int, IDC_STATIC for controls without id), "templateIndex" (int, its position in
// the template) and "style" (unsigned int, the template's style bits), and a control with an id
// has the object name "ctl<id>" (so findChild<QLineEdit*>("ctl1005") finds edit 1005).
// GetDlgItem(id) returns the same widget. The kinds become: PushButton -> QPushButton,
// RadioButton -> QRadioButton (whose tab stop stays the template's, whatever took the focus),
// GroupBox -> QGroupBox, Edit -> QLineEdit, StaticText -> CStaticText (a QLabel that wraps its
// words by the pen's advance, static_text.h; a tab stop only when its template makes it one),
// Icon -> QLabel, ComboBox -> QComboBox. Every control gets the dialog's font. The template's
// accessible texts give controls their names for assistive technology and make their labels
// buddies (the visible texts stay). Radio buttons are exclusive within their group and report
// the radio button role; a group box that surrounds radio buttons is their parent widget (its
// accessible name names their group). A template with WS_EX_APPWINDOW makes a window of its own
// (a taskbar button, transient for no other window); the others are dialogs of their owner.
//
// Keyboard: Tab follows template order over controls with WS_TABSTOP (the others take the focus
// only by click, or by arrow keys inside a radio group; Tab into a radio group lands on its
// checked button); Enter runs the default button (the
// focused push button while one has the focus); Esc and the window's close box send the command
// of control 2 (IDCANCEL), exactly as a click on a Cancel button would.
//
// Commands: a click on a button sends (id, BN_CLICKED); a user's choice in a combo box sends
// (id, CBN_SELCHANGE) (a selection set by the program sends nothing). OnCommand looks for a
// handler mapped to (id, notification) and runs it; unmapped, IDOK runs OnOK and IDCANCEL runs
// OnCancel, and everything else is ignored.
//
// System menu: window managers do not let a program add items to a window's own menu, so the
// dialog offers its system menu as the context menu of its background (right click, or
// Alt+Space where the window manager lets the key through). It holds "Close" (SC_CLOSE) and the
// items the dialog appends; a choice runs OnSysCommand with the item's command id.
#pragma once

#include "platform/dialog_template.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QMenu;

namespace projkit::platform {

// Notification codes of commands.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;

// System commands of the system menu.
inline constexpr unsigned SC_CLOSE = 0xF060;

class CDataExchange;
class CDialog;

// The dialog's stand-in for the window system menu (see the top of this file).
class CSystemMenu {
  public:
    // Appends a separator line.
    void AppendSeparator();
    // Appends an item; choosing it runs the dialog's OnSysCommand(commandId).
    void AppendItem(unsigned commandId, const QString& text);
    // The menu shown, for tests: its actions carry their command id as data (a separator has
    // none).
    QMenu* Menu() const { return m_menu; }

  private:
    friend class CDialog;
    explicit CSystemMenu(CDialog* dialog);
    CDialog* m_dialog;
    QMenu* m_menu;
};

class CDialog : public QDialog {
  public:
    // The template must outlive the dialog (templates are static tables). Without a parent the
    // dialog is owned, when it runs, by the modal dialog open at that moment, or else by the
    // application's main window.
    explicit CDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;

    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Builds the window if needed and runs it modally; returns the EndDialog result: IDOK,
    // IDCANCEL, or another value a command gave. Running the same object again initialises it
    // again (OnInitDialog shows the members) on the controls already built.
    virtual int DoModal();

    // Builds the controls and runs the initialisation steps of DoModal without showing the
    // window or entering a loop, so that a test can drive the dialog. Does nothing the second
    // time. Returns false when OnInitDialog asked to place the focus itself.
    bool Create();
    bool IsCreated() const { return m_created; }

    // Ends the modal run with result (also when called before the loop starts, in which case
    // DoModal returns at once). The window is hidden; its controls stay for inspection.
    void EndDialog(int result);
    // The last EndDialog result, 0 before any.
    int ModalResult() const { return m_modalResult; }

    // Moves data: true = controls to members with validation, false = members to controls.
    // Returns false when a check refused a control; the exchange then stopped at that control,
    // whose refusal was shown to the user and which now has the focus (an edit with its whole
    // text selected).
    bool UpdateData(bool saveAndValidate = true);
    // Takes every control that holds a valid value into its member and leaves the others'
    // members as they were, with no prompt and no move of the focus (a window that is closing
    // keeps the last valid values). Returns false when a control was refused.
    bool SaveValidData();

    // The control with this id, or nullptr.
    QWidget* GetDlgItem(int id) const;
    // The control built from template entry `templateIndex`, or nullptr.
    QWidget* ControlAt(int templateIndex) const;

    // The system menu; nullptr when the template has no WS_SYSMENU.
    CSystemMenu* GetSystemMenu();

    // Sets the window's icon; the big and the small icon are the one QIcon here, so either
    // call sets both.
    void SetIcon(const QIcon& icon, bool big);

    // Centres the window over its owner when the owner is visible, else in the screen's
    // available area.
    void CenterWindow();

    // Runs a command as if the control had sent it (see the top of this file).
    void OnCommand(int id, int notification = BN_CLICKED);

    const DialogTemplate& Template() const { return m_template; }
    // The dialog font and base units the controls were placed with (valid after Create).
    QSize BaseUnits() const { return m_baseUnits; }

  protected:
    // Runs the base steps: UpdateData(false); returns true so that the focus goes to the first
    // tab stop.
    virtual bool OnInitDialog();
    // UpdateData(true); on success EndDialog(IDOK), else the dialog stays open.
    virtual void OnOK();
    // EndDialog(IDCANCEL), with no exchange.
    virtual void OnCancel();
    // Exchanges nothing; derived dialogs list their exchange routines here in order.
    virtual void DoDataExchange(CDataExchange& dx);
    // SC_CLOSE closes the window as the close box does; other commands do nothing here.
    virtual void OnSysCommand(unsigned commandId);

    // The message map: runs handler for (id, notification).
    void MapCommand(int id, std::function<void()> handler) {
        MapNotification(id, BN_CLICKED, std::move(handler));
    }
    void MapNotification(int id, int notification, std::function<void()> handler);

    // Qt's routes into the command of control 2: Esc and the close box call reject().
    void reject() override;
    void accept() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab into a radio group that is a tab stop lands on its checked button, as the arrow keys
    // leave it; the group's other buttons are reached with the arrow keys.
    bool focusNextPrevChild(bool next) override;

  private:
    friend class CSystemMenu;
    bool InitDialog();
    void BuildControls();
    QWidget* BuildControl(const ControlTemplate& control);
    // The controls that send the dialog a command: push and radio buttons, drop-down lists.
    QWidget* NewCommandControl(const ControlTemplate& entry, const QRect& rect,
                               Qt::FocusPolicy focusable);
    // A frame that surrounds radio buttons becomes their parent, so that assistive technology
    // reads them as its group: its name, and each button's place in it ("1 of 2").
    void AdoptRadioButtons();
    void BuildRadioGroups();
    void ShowSystemMenu(const QPoint& globalPos);

    const DialogTemplate& m_template;
    QPointer<QWidget> m_explicitParent;
    bool m_created = false;
    bool m_ended = false;
    int m_modalRuns = 0;
    int m_modalResult = 0;
    QSize m_baseUnits;
    std::vector<QWidget*> m_controls;  // template order
    std::map<int, QWidget*> m_controlsById;
    std::map<std::pair<int, int>, std::function<void()>> m_handlers;
    std::unique_ptr<CSystemMenu> m_systemMenu;
};

}  // namespace projkit::platform
