#include "link/link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "platform/message_box.h"

namespace projkit::link {

namespace {

// Colours of a web link: unvisited blue and visited purple, as browsers show them.
constexpr QColor kLinkColor(0, 0, 238);
constexpr QColor kVisitedColor(85, 26, 139);
// The classic highlight colour (navy), for a label made before any application exists.
constexpr QColor kClassicHighlight(0, 0, 128);

// Style bits of a static text, as the dialog template keeps them in the label's "style"
// property.
constexpr unsigned kStaticCenter = 0x0001;
constexpr unsigned kStaticRight = 0x0002;
constexpr unsigned kStaticNotify = 0x0100;
constexpr unsigned kStaticCenterImage = 0x0200;

const char* const kStyleProperty = "style";
// The dynamic property of a label taken over: the CLinkLabel (a QObject *) that owns it.
const char* const kLinkProperty = "projkitLinkLabel";

// The least contrast of a link's text against its background: the accessibility guidelines'
// 4.5:1 for normal text.
constexpr double kMinimumContrast = 4.5;

double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

// The link, as assistive technology sees it: the role Link, its text as its name, the visited
// state, and the press action that opens it (Enter or Space from the keyboard).
class LinkAccessible : public QAccessibleWidget {
  public:
    LinkAccessible(QLabel* label, CLinkLabel* link)
        : QAccessibleWidget(label, QAccessible::Link), m_link(link) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && m_link != nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        s.traversed = m_link != nullptr && static_cast<CLinkLabel*>(m_link.data())->IsVisited();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (m_link != nullptr) {
                static_cast<CLinkLabel*>(m_link.data())->OnLinkClicked();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) {
            return {QStringLiteral("Enter"), QStringLiteral("Space")};
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }

  private:
    // The link object goes before its label (it is a member of the dialog that owns the label).
    QPointer<QObject> m_link;
};

QAccessibleInterface* LinkAccessibleFactory(const QString& /*className*/, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr) {
        return nullptr;
    }
    auto* link = static_cast<CLinkLabel*>(label->property(kLinkProperty).value<QObject*>());
    return link != nullptr ? new LinkAccessible(label, link) : nullptr;
}

// The static text's style bits, or the ones its alignment stands for when it has none.
unsigned StaticStyle(const QLabel& label) {
    const QVariant style = label.property(kStyleProperty);
    if (style.isValid()) {
        return style.toUInt();
    }
    const Qt::Alignment alignment = label.alignment();
    unsigned bits = 0;
    if (alignment & Qt::AlignHCenter) {
        bits |= kStaticCenter;
    } else if (alignment & Qt::AlignRight) {
        bits |= kStaticRight;
    }
    if (alignment & Qt::AlignVCenter) {
        bits |= kStaticCenterImage;
    }
    return bits;
}

}  // namespace

CLinkLabel::CLinkLabel()
    : m_linkColor(kLinkColor),
      m_visitedColor(kVisitedColor),
      m_hoverColor(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                       ? QGuiApplication::palette().color(QPalette::Highlight)
                       : kClassicHighlight) {}

CLinkLabel::~CLinkLabel() {
    if (m_widget != nullptr) {
        m_widget->removeEventFilter(this);
        m_widget->setProperty(kLinkProperty, QVariant());
    }
}

bool CLinkLabel::IsAttached() const {
    return Label() != nullptr;
}

void CLinkLabel::Attach(QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (IsAttached() || label == nullptr) {
        return;
    }
    m_widget = label;

    // The label now reports clicks.
    const QVariant style = label->property(kStyleProperty);
    if (style.isValid()) {
        label->setProperty(kStyleProperty, style.toUInt() | kStaticNotify);
    }
    // An address is shown as it is, never read as markup, and on one line: the label is fitted
    // to the width of its text, where a wrap could break it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    if (m_address.isEmpty()) {
        m_address = label->text();
    }
    if (label->text().isEmpty()) {
        label->setText(m_address);
    }
    // The label's own font (the dialog's), underlined.
    m_underlineFont = label->font();
    m_underlineFont.setUnderline(m_underlined);
    label->setFont(m_underlineFont);

    FitToText();
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(m_address);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    ShowTextColor();

    // Assistive technology sees a link from now on: an interface it was given for the static
    // text before is dropped, and the next one comes from the link's factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LinkAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    label->setProperty(kLinkProperty, QVariant::fromValue<QObject*>(this));
    if (QAccessibleInterface* before = QAccessible::queryAccessibleInterface(label);
        before != nullptr && dynamic_cast<LinkAccessible*>(before) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
    }
}

void CLinkLabel::SetAddress(const QString& address) {
    m_address = address;
    if (IsAttached()) {
        FitToText();
        Label()->setToolTip(m_address);
    }
}

void CLinkLabel::MarkVisited(bool visited) {
    m_visited = visited;
    ShowTextColor();
}

void CLinkLabel::OnLinkClicked() {
    m_opener.Open(m_address, [this](OpenCode code) { OnOpened(code); });
}

void CLinkLabel::OnOpened(OpenCode code) {
    m_visited = code == OpenCode::Opened;
    if (m_visited) {
        MarkVisited(true);
    } else {
        // A failure also ends an earlier visited state.
        ShowTextColor();
        QApplication::beep();
        ShowOpenError(code);
    }
}

void CLinkLabel::ShowOpenError(OpenCode code) const {
    platform::ShowMessage(OpenErrorMessage(code), IsAttached() ? Label()->window() : nullptr);
}

QColor CLinkLabel::CurrentTextColor() const {
    if (m_mouseOver) {
        return m_hoverColor;
    }
    return m_visited ? m_visitedColor : m_linkColor;
}

double CLinkLabel::Contrast(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor CLinkLabel::Readable(const QColor& text, const QColor& background) {
    if (Contrast(text, background) >= kMinimumContrast) {
        return text;
    }
    // Towards white on a dark background, towards black on a light one, in small steps, so
    // that the colour keeps as much of its hue as the contrast allows.
    const QColor target = Luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed = QColor::fromRgbF(
            static_cast<float>(text.redF() + (target.redF() - text.redF()) * t),
            static_cast<float>(text.greenF() + (target.greenF() - text.greenF()) * t),
            static_cast<float>(text.blueF() + (target.blueF() - text.blueF()) * t));
        if (Contrast(mixed, background) >= kMinimumContrast) {
            return mixed.toRgb();
        }
    }
    return target;
}

QColor CLinkLabel::ShownTextColor() const {
    if (!IsAttached()) {
        return CurrentTextColor();
    }
    // The label's background is its window's (the label paints none of its own).
    return Readable(CurrentTextColor(), Label()->window()->palette().color(QPalette::Window));
}

bool CLinkLabel::eventFilter(QObject* watched, QEvent* event) {
    // While the label is being destroyed it is no longer a QLabel, and Label() is null.
    if (watched != m_widget.data() || !IsAttached()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseMove:
            OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            return false;
        case QEvent::Leave:
            if (m_mouseOver) {
                EndHover();
            }
            return false;
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            m_pressed = true;
            return true;
        }
        case QEvent::KeyPress: {
            // Enter and Space open the link that has the keyboard focus, as a click does.
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                               key->key() == Qt::Key_Space;
            if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
                return false;
            }
            if (!key->isAutoRepeat()) {
                OnLinkClicked();
            }
            return true;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            Label()->update();
            return false;
        case QEvent::Paint: {
            // The text first, then, with the keyboard focus, the style's focus frame around it.
            QObject* label = Label();
            label->event(event);
            if (Label()->hasFocus()) {
                QPainter painter(Label());
                QStyleOptionFocusRect option;
                option.initFrom(Label());
                option.backgroundColor = Label()->palette().color(QPalette::Window);
                Label()->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter,
                                                Label());
            }
            return true;
        }
        case QEvent::PaletteChange:
            // A new palette of the window (a dark theme) may need another shade of the colours.
            if (!m_settingPalette) {
                ShowTextColor();
            }
            return false;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            const bool clicked = m_pressed && Label()->rect().contains(mouse->position().toPoint());
            m_pressed = false;
            if (clicked) {
                OnLinkClicked();
            }
            return true;
        }
        default:
            return false;
    }
}

void CLinkLabel::FitToText() {
    if (!IsAttached() || !m_fitToText) {
        return;
    }
    // The label's rectangle in its parent, with right and bottom just outside it.
    const QRect geometry = Label()->geometry();
    int left = geometry.x();
    int top = geometry.y();
    int right = geometry.x() + geometry.width();
    int bottom = geometry.y() + geometry.height();

    const QFontMetrics metrics(m_underlineFont);
    const int textWidth = metrics.horizontalAdvance(Label()->text());
    const int textHeight = metrics.height();
    const unsigned style = StaticStyle(*Label());

    // Integer division truncates toward zero, so an odd difference leaves the extra pixel in
    // the label; a text larger than the label makes the difference negative and the label grow.
    if (style & kStaticCenterImage) {
        const int shrink = (bottom - top - textHeight) / 2;
        top += shrink;
        bottom -= shrink;
    } else {
        bottom = top + textHeight;
    }
    if (style & kStaticCenter) {
        const int shrink = (right - left - textWidth) / 2;
        left += shrink;
        right -= shrink;
    } else if (style & kStaticRight) {
        left = right - textWidth;
    } else {
        right = left + textWidth;
    }
    Label()->setGeometry(left, top, right - left, bottom - top);
}

void CLinkLabel::ShowTextColor() {
    if (!IsAttached()) {
        return;
    }
    QPalette palette = Label()->palette();
    const QColor shown = ShownTextColor();
    if (palette.color(QPalette::WindowText) == shown && Label()->testAttribute(Qt::WA_SetPalette)) {
        return;
    }
    palette.setColor(QPalette::WindowText, shown);
    m_settingPalette = true;
    Label()->setPalette(palette);
    m_settingPalette = false;
}

void CLinkLabel::OnMouseMove(const QPoint& point) {
    if (m_mouseOver) {
        // QRect::contains leaves out the point just past the right and bottom edges.
        if (!Label()->rect().contains(point)) {
            EndHover();
        }
        return;
    }
    if (Label()->rect().contains(point)) {
        m_mouseOver = true;
        ShowTextColor();
    }
}

void CLinkLabel::EndHover() {
    m_mouseOver = false;
    ShowTextColor();
}

}  // namespace projkit::link
