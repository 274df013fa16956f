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
// The dynamic property of a label taken over: the LinkLabel (a QObject *) that owns it.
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
    LinkAccessible(QLabel* label, LinkLabel* link)
        : QAccessibleWidget(label, QAccessible::Link), link_(link) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && link_ != nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        s.traversed = link_ != nullptr && static_cast<LinkLabel*>(link_.data())->IsVisited();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (link_ != nullptr) {
                static_cast<LinkLabel*>(link_.data())->OnLinkClicked();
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
    QPointer<QObject> link_;
};

QAccessibleInterface* LinkAccessibleFactory(const QString& /*className*/, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr) {
        return nullptr;
    }
    auto* link = static_cast<LinkLabel*>(label->property(kLinkProperty).value<QObject*>());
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

LinkLabel::LinkLabel()
    : linkColor_(kLinkColor),
      visitedColor_(kVisitedColor),
      hoverColor_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                      ? QGuiApplication::palette().color(QPalette::Highlight)
                      : kClassicHighlight) {}

LinkLabel::~LinkLabel() {
    if (widget_ != nullptr) {
        widget_->removeEventFilter(this);
        widget_->setProperty(kLinkProperty, QVariant());
    }
}

bool LinkLabel::IsAttached() const {
    return Label() != nullptr;
}

void LinkLabel::Attach(QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (IsAttached() || label == nullptr) {
        return;
    }
    widget_ = label;

    // The label now reports clicks.
    const QVariant style = label->property(kStyleProperty);
    if (style.isValid()) {
        label->setProperty(kStyleProperty, style.toUInt() | kStaticNotify);
    }
    // An address is shown as it is, never read as markup, and on one line: the label is fitted
    // to the width of its text, where a wrap could break it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    if (address_.isEmpty()) {
        address_ = label->text();
    }
    if (label->text().isEmpty()) {
        label->setText(address_);
    }
    // The label's own font (the dialog's), underlined.
    underlineFont_ = label->font();
    underlineFont_.setUnderline(underlined_);
    label->setFont(underlineFont_);

    FitToText();
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(address_);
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

void LinkLabel::SetAddress(const QString& address) {
    address_ = address;
    if (IsAttached()) {
        FitToText();
        Label()->setToolTip(address_);
    }
}

void LinkLabel::MarkVisited(bool visited) {
    visited_ = visited;
    ShowTextColor();
}

void LinkLabel::OnLinkClicked() {
    opener_.Open(address_, [this](OpenCode code) { OnOpened(code); });
}

void LinkLabel::OnOpened(OpenCode code) {
    visited_ = code == OpenCode::Opened;
    if (visited_) {
        MarkVisited(true);
    } else {
        // A failure also ends an earlier visited state.
        ShowTextColor();
        QApplication::beep();
        ShowOpenError(code);
    }
}

void LinkLabel::ShowOpenError(OpenCode code) const {
    platform::ShowMessage(OpenErrorMessage(code), IsAttached() ? Label()->window() : nullptr);
}

QColor LinkLabel::CurrentTextColor() const {
    if (mouseOver_) {
        return hoverColor_;
    }
    return visited_ ? visitedColor_ : linkColor_;
}

double LinkLabel::Contrast(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor LinkLabel::Readable(const QColor& text, const QColor& background) {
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

QColor LinkLabel::ShownTextColor() const {
    if (!IsAttached()) {
        return CurrentTextColor();
    }
    // The label's background is its window's (the label paints none of its own).
    return Readable(CurrentTextColor(), Label()->window()->palette().color(QPalette::Window));
}

bool LinkLabel::eventFilter(QObject* watched, QEvent* event) {
    // While the label is being destroyed it is no longer a QLabel, and Label() is null.
    if (watched != widget_.data() || !IsAttached()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseMove:
            OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            return false;
        case QEvent::Leave:
            if (mouseOver_) {
                EndHover();
            }
            return false;
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            pressed_ = true;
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
            if (!settingPalette_) {
                ShowTextColor();
            }
            return false;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            const bool clicked = pressed_ && Label()->rect().contains(mouse->position().toPoint());
            pressed_ = false;
            if (clicked) {
                OnLinkClicked();
            }
            return true;
        }
        default:
            return false;
    }
}

void LinkLabel::FitToText() {
    if (!IsAttached() || !fitToText_) {
        return;
    }
    // The label's rectangle in its parent, with right and bottom just outside it.
    const QRect geometry = Label()->geometry();
    int left = geometry.x();
    int top = geometry.y();
    int right = geometry.x() + geometry.width();
    int bottom = geometry.y() + geometry.height();

    const QFontMetrics metrics(underlineFont_);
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

void LinkLabel::ShowTextColor() {
    if (!IsAttached()) {
        return;
    }
    QPalette palette = Label()->palette();
    const QColor shown = ShownTextColor();
    if (palette.color(QPalette::WindowText) == shown && Label()->testAttribute(Qt::WA_SetPalette)) {
        return;
    }
    palette.setColor(QPalette::WindowText, shown);
    settingPalette_ = true;
    Label()->setPalette(palette);
    settingPalette_ = false;
}

void LinkLabel::OnMouseMove(const QPoint& point) {
    if (mouseOver_) {
        // QRect::contains leaves out the point just past the right and bottom edges.
        if (!Label()->rect().contains(point)) {
            EndHover();
        }
        return;
    }
    if (Label()->rect().contains(point)) {
        mouseOver_ = true;
        ShowTextColor();
    }
}

void LinkLabel::EndHover() {
    mouseOver_ = false;
    ShowTextColor();
}

}  // namespace projkit::link
