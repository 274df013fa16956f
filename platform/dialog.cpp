#include "platform/dialog.h"

#include "platform/application.h"
#include "platform/data_exchange.h"
#include "platform/resource.h"
#include "platform/static_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

namespace projkit::platform {

namespace {

// The size an icon control takes at the least: the system icon size.
constexpr int kIconPixels = 32;

// A static text with a mnemonic ('&' not doubled) that shows no ampersands of its own.
bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

Qt::Alignment StaticAlignment(std::uint32_t style) {
    Qt::Alignment alignment = Qt::AlignLeft;
    if ((style & 0x3u) == SS_CENTER) {
        alignment = Qt::AlignHCenter;
    } else if ((style & 0x3u) == SS_RIGHT) {
        alignment = Qt::AlignRight;
    }
    alignment |= (style & SS_CENTERIMAGE) != 0 ? Qt::AlignVCenter : Qt::AlignTop;
    return alignment;
}

// An automatic radio button whose focus policy is its template's. A grouped QRadioButton makes
// itself a tab stop whenever it takes the focus (a click, or the arrow keys moving within its
// group) and takes the tab stop from the others of its group; here the template's tab stops
// stay as the template gives them, so Tab goes on following template order.
class RadioButton : public QRadioButton {
  public:
    RadioButton(const QString& text, Qt::FocusPolicy policy, QWidget* parent)
        : QRadioButton(text, parent), m_policy(policy) {
        setFocusPolicy(policy);
    }

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QRadioButton::focusInEvent(event);
        const QList<QAbstractButton*> buttons =
            group() != nullptr ? group()->buttons() : QList<QAbstractButton*>{this};
        for (QAbstractButton* button : buttons) {
            if (auto* radio = dynamic_cast<RadioButton*>(button)) {
                radio->setFocusPolicy(radio->m_policy);
            }
        }
    }

  private:
    Qt::FocusPolicy m_policy;
};

}  // namespace

CSystemMenu::CSystemMenu(CDialog* dialog) : m_dialog(dialog), m_menu(new QMenu(dialog)) {}

void CSystemMenu::AppendSeparator() {
    m_menu->addSeparator();
}

void CSystemMenu::AppendItem(unsigned commandId, const QString& text) {
    QAction* action = m_menu->addAction(text);
    action->setData(commandId);
    CDialog* dialog = m_dialog;
    QObject::connect(action, &QAction::triggered, dialog,
                     [dialog, commandId] { dialog->OnSysCommand(commandId); });
}

CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate), m_explicitParent(parent) {
    // A modal frame: caption, close box and system menu; no resizing, minimising, maximising
    // or context help. A dialog belongs to its owner (the window manager keeps it above the
    // owner, and it has no taskbar button of its own); a template with WS_EX_APPWINDOW is a
    // window of its own with its own taskbar button. Qt would make a dialog without an owner
    // transient for its hidden group leader window, which taskbars take as "no button".
    const Qt::WindowType type =
        (m_template.exStyle & WS_EX_APPWINDOW) != 0 ? Qt::Window : Qt::Dialog;
    setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(m_template.caption);
}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    if (m_explicitParent == nullptr) {
        QWidget* owner = QApplication::activeModalWidget();
        if (owner == nullptr || owner == this) {
            owner = AfxGetMainWnd();
        }
        if (owner != nullptr && owner != this && owner != parentWidget()) {
            setParent(owner, windowFlags());
        }
    }
    m_ended = false;
    if (!m_created) {
        Create();
    } else if (m_modalRuns > 0) {
        // A second run starts as the first did, from the members.
        InitDialog();
    }
    ++m_modalRuns;
    if (m_ended) {
        return m_modalResult;
    }
    exec();
    return m_modalResult;
}

bool CDialog::Create() {
    if (m_created) {
        return true;
    }
    m_created = true;
    BuildControls();
    return InitDialog();
}

bool CDialog::InitDialog() {
    const bool focusFirst = OnInitDialog();
    if (focusFirst) {
        for (QWidget* control : m_controls) {
            const auto style = control->property("style").toUInt();
            if ((style & WS_TABSTOP) != 0 && control->isEnabled()) {
                control->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    if ((m_template.x == 0 && m_template.y == 0) || (m_template.style & DS_CENTER) != 0) {
        CenterWindow();
    }
    return focusFirst;
}

void CDialog::BuildControls() {
    const QFont font = DialogFont(m_template);
    setFont(font);
    m_baseUnits = DialogLayoutUnits(m_template);
    const QRect client = MapDialogRect(QRect(0, 0, m_template.cx, m_template.cy), m_baseUnits);
    setFixedSize(client.size());

    if ((m_template.style & WS_SYSMENU) != 0) {
        m_systemMenu.reset(new CSystemMenu(this));
        m_systemMenu->AppendItem(SC_CLOSE, QStringLiteral("&Close\tAlt+F4"));
    }

    m_controls.reserve(m_template.controls.size());
    for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& entry = m_template.controls[i];
        QWidget* control = BuildControl(entry);
        control->setFont(font);
        control->setProperty("controlId", entry.id);
        control->setProperty("templateIndex", static_cast<int>(i));
        control->setProperty("style", static_cast<unsigned int>(entry.style));
        if (entry.id != IDC_STATIC) {
            control->setObjectName(QStringLiteral("ctl%1").arg(entry.id));
            m_controlsById.emplace(entry.id, control);
        }
        m_controls.push_back(control);
    }
    AdoptRadioButtons();

    // Tab order is template order; a label's mnemonic moves the focus to the control after it.
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* control = m_controls[i];
        if (control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
    for (std::size_t i = 0; i + 1 < m_controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_controls[i]);
        const std::uint32_t style = m_template.controls[i].style;
        if (label != nullptr && (style & SS_NOPREFIX) == 0 && HasMnemonic(label->text())) {
            label->setBuddy(m_controls[i + 1]);
        }
    }
    for (const AccessibleText& text : m_template.accessible) {
        QWidget* control = ControlAt(text.control);
        if (control == nullptr) {
            continue;
        }
        QString name = text.name;
        if (auto* label = qobject_cast<QLabel*>(ControlAt(text.label))) {
            // The label's own text stays; screen readers read it with the control it labels.
            label->setBuddy(control);
            if (name.isEmpty()) {
                name = QString(label->text()).remove(QLatin1Char('&'));
                if (name.endsWith(QLatin1Char(':'))) {
                    name.chop(1);
                }
            }
        }
        control->setAccessibleName(name);
        control->setAccessibleDescription(text.description);
    }
    BuildRadioGroups();
    // Frames stay behind the controls they surround and let clicks through to them.
    for (QWidget* control : m_controls) {
        if (qobject_cast<QGroupBox*>(control) != nullptr) {
            control->lower();
        }
    }
}

namespace {

// A control that commands nothing: a frame, an edit, a static text or icon, a progress bar or a
// read-only table, placed in its rectangle.
QWidget* NewPassiveControl(const ControlTemplate& entry, const QRect& rect,
                           Qt::FocusPolicy focusable, QWidget* parent) {
    const bool tabStop = focusable == Qt::StrongFocus;
    QWidget* control = nullptr;
    switch (entry.kind) {
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(entry.text, parent);
            box->setFocusPolicy(Qt::NoFocus);
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            control = box;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parent);
            edit->setText(entry.text);
            edit->setFrame((entry.style & WS_BORDER) != 0);
            edit->setFocusPolicy(focusable);
            control = edit;
            break;
        }
        case ControlKind::StaticText: {
            auto* label = new CStaticText(parent);
            label->setText(entry.text);
            label->setAlignment(StaticAlignment(entry.style));
            label->setWordWrap(true);
            // A static text that is a tab stop is one the program makes act (the link label).
            label->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
            control = label;
            break;
        }
        case ControlKind::Icon: {
            // The system icon size, or one of the icon's larger sizes where a larger dialog font
            // makes the rectangle that large.
            const int room = std::min(rect.width(), rect.height());
            const int side = room >= 64 ? 64 : room >= 48 ? 48 : kIconPixels;
            auto* label = new QLabel(parent);
            label->setPixmap(LoadIcon(entry.iconId).pixmap(side, side));
            label->setFocusPolicy(Qt::NoFocus);
            label->setGeometry(rect.x(), rect.y(), side, side);
            return label;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setTextVisible(false);
            bar->setFocusPolicy(Qt::NoFocus);
            control = bar;
            break;
        }
        case ControlKind::ListView: {
            auto* table = new QTableWidget(parent);
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table->setSelectionMode(QAbstractItemView::NoSelection);
            // Tab leaves the table for the next control, as it leaves every other control.
            table->setTabKeyNavigation(false);
            table->verticalHeader()->setVisible(false);
            // Rows as high as a line of the dialog's font, as a list shows them.
            table->verticalHeader()->setDefaultSectionSize(QFontMetrics(parent->font()).height() +
                                                           4);
            table->setWordWrap(false);
            table->setFocusPolicy(focusable);
            control = table;
            break;
        }
        default:
            return nullptr;
    }
    control->setGeometry(rect);
    return control;
}

}  // namespace

QWidget* CDialog::NewCommandControl(const ControlTemplate& entry, const QRect& rect,
                                    Qt::FocusPolicy focusable) {
    const int id = entry.id;
    QWidget* control = nullptr;
    switch (entry.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(entry.text, this);
            button->setAutoDefault(true);
            button->setDefault((entry.style & 0xFu) == BS_DEFPUSHBUTTON);
            connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
            button->setFocusPolicy(focusable);
            control = button;
            break;
        }
        case ControlKind::RadioButton: {
            // Exclusive within its group (BuildRadioGroups), which also decides which buttons
            // the arrow keys move between; auto-exclusive too, so that it tells assistive
            // technology that it is a radio button, not a check box.
            auto* radio = new RadioButton(entry.text, focusable, this);
            radio->setAutoExclusive(true);
            connect(radio, &QRadioButton::clicked, this, [this, id] { OnCommand(id); });
            control = radio;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(this);
            combo->setFocusPolicy(focusable);
            connect(combo, &QComboBox::activated, this,
                    [this, id] { OnCommand(id, CBN_SELCHANGE); });
            // The template's height includes the dropped list; the closed box is as high as
            // the style makes it for the font.
            combo->setFont(font());
            combo->setGeometry(rect.x(), rect.y(), rect.width(), combo->sizeHint().height());
            return combo;
        }
        default:
            return nullptr;
    }
    control->setGeometry(rect);
    return control;
}

QWidget* CDialog::BuildControl(const ControlTemplate& entry) {
    const QRect rect = MapDialogRect(QRect(entry.x, entry.y, entry.cx, entry.cy), m_baseUnits);
    const bool tabStop = (entry.style & WS_TABSTOP) != 0;
    const Qt::FocusPolicy focusable = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    switch (entry.kind) {
        case ControlKind::PushButton:
        case ControlKind::RadioButton:
        case ControlKind::ComboBox:
            return NewCommandControl(entry, rect, focusable);
        default:
            return NewPassiveControl(entry, rect, focusable, this);
    }
}

void CDialog::AdoptRadioButtons() {
    for (QWidget* control : m_controls) {
        auto* frame = qobject_cast<QGroupBox*>(control);
        if (frame == nullptr) {
            continue;
        }
        bool adopted = false;
        for (QWidget* other : m_controls) {
            auto* radio = qobject_cast<QRadioButton*>(other);
            if (radio == nullptr || radio->parentWidget() != this ||
                !frame->geometry().contains(radio->geometry())) {
                continue;
            }
            const QPoint at = radio->pos() - frame->pos();
            radio->setParent(frame);
            radio->move(at);
            radio->show();
            adopted = true;
        }
        // The buttons inside take their clicks; the frame no longer lets them through.
        if (adopted) {
            frame->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        }
    }
}

void CDialog::BuildRadioGroups() {
    QButtonGroup* group = nullptr;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if ((m_template.controls[i].style & WS_GROUP) != 0) {
            group = nullptr;
        }
        auto* radio = qobject_cast<QRadioButton*>(m_controls[i]);
        if (radio == nullptr) {
            continue;
        }
        if (group == nullptr) {
            group = new QButtonGroup(this);
        }
        group->addButton(radio);
    }
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto found = m_controlsById.find(id);
    return found != m_controlsById.end() ? found->second : nullptr;
}

QWidget* CDialog::ControlAt(int templateIndex) const {
    if (templateIndex < 0 || templateIndex >= static_cast<int>(m_controls.size())) {
        return nullptr;
    }
    return m_controls[static_cast<std::size_t>(templateIndex)];
}

void CDialog::EndDialog(int result) {
    m_modalResult = result;
    m_ended = true;
    done(result);
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.HasFailed();
}

bool CDialog::SaveValidData() {
    CDataExchange dx(*this, true, true);
    DoDataExchange(dx);
    return !dx.HasFailed();
}

CSystemMenu* CDialog::GetSystemMenu() {
    return m_systemMenu.get();
}

void CDialog::SetIcon(const QIcon& icon, bool /*big*/) {
    setWindowIcon(icon);
}

void CDialog::CenterWindow() {
    QRect area;
    QWidget* owner = parentWidget();
    if (owner != nullptr && owner->isVisible()) {
        area = owner->window()->frameGeometry();
    } else {
        QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return;
        }
        area = screen->availableGeometry();
    }
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void CDialog::OnCommand(int id, int notification) {
    const auto found = m_handlers.find({id, notification});
    if (found != m_handlers.end()) {
        // A copy: the handler may remap commands while it runs.
        const std::function<void()> handler = found->second;
        handler();
        return;
    }
    if (notification != BN_CLICKED) {
        return;
    }
    if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    }
}

void CDialog::MapNotification(int id, int notification, std::function<void()> handler) {
    m_handlers[{id, notification}] = std::move(handler);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange& /*dx*/) {}

void CDialog::OnSysCommand(unsigned commandId) {
    if ((commandId & 0xFFF0u) == SC_CLOSE) {
        OnCommand(IDCANCEL);
    }
}

void CDialog::reject() {
    OnCommand(IDCANCEL);
}

void CDialog::accept() {
    OnCommand(IDOK);
}

void CDialog::contextMenuEvent(QContextMenuEvent* event) {
    if (m_systemMenu == nullptr) {
        QDialog::contextMenuEvent(event);
        return;
    }
    ShowSystemMenu(event->globalPos());
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier &&
        m_systemMenu != nullptr) {
        ShowSystemMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CDialog::focusNextPrevChild(bool next) {
    const auto groupOf = [](QWidget* widget) -> QButtonGroup* {
        auto* radio = qobject_cast<QRadioButton*>(widget);
        return radio != nullptr ? radio->group() : nullptr;
    };
    // Tab leaves a radio group as a whole, past its other buttons (a bound, for a dialog whose
    // only tab stops are one group).
    QButtonGroup* from = groupOf(focusWidget());
    bool moved = QDialog::focusNextPrevChild(next);
    for (std::size_t steps = 0;
         moved && from != nullptr && groupOf(focusWidget()) == from && steps < m_controls.size();
         ++steps) {
        moved = QDialog::focusNextPrevChild(next);
    }
    // Coming into a group, the focus goes to its checked button.
    auto* radio = qobject_cast<QRadioButton*>(focusWidget());
    if (moved && radio != nullptr && !radio->isChecked() && radio->group() != nullptr) {
        if (QAbstractButton* checked = radio->group()->checkedButton()) {
            checked->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
    }
    return moved;
}

void CDialog::ShowSystemMenu(const QPoint& globalPos) {
    m_systemMenu->Menu()->exec(globalPos);
}

}  // namespace projkit::platform
