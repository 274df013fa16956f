#include "link/link_label.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QVariant>

#include "platform/message_box.h"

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
    m_opener.Open(m_address, [this](weblink::OpenCode code) { OnOpened(code); });
}

void CLinkLabel::OnOpened(weblink::OpenCode code) {
    m_visited = code == weblink::OpenCode::Opened;
    if (m_visited) {
        MarkVisited(true);
    } else {
        // A failure also ends an earlier visited state.
        ShowTextColor();
        QApplication::beep();
        ShowOpenError(code);
    }
}

void CLinkLabel::ShowOpenError(weblink::OpenCode code) const {
    platform::ShowMessage(weblink::OpenErrorMessage(code),
                          IsAttached() ? Label()->window() : nullptr);
}

QColor CLinkLabel::CurrentTextColor() const {
    if (m_mouseOver) {
        return m_hoverColor;
    }
    return m_visited ? m_visitedColor : m_linkColor;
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
    palette.setColor(QPalette::WindowText, CurrentTextColor());
    Label()->setPalette(palette);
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
