// The link label on a dialog's static text: what attaching does to the text, font, cursor,
// tooltip and rectangle; the colour of each pointer and visited state; and what a click does.
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "fake_desktop.h"
#include "link/link_label.h"
#include "platform/data_exchange.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/message_box.h"

namespace projkit::link {

namespace {

// Bits of the label's "style" property, which the fit rows below combine with rectangles. No
// dialog here is given kNotify: attaching has to add it.
constexpr unsigned kCenter = 0x0001;
constexpr unsigned kRight = 0x0002;
constexpr unsigned kNotify = 0x0100;
constexpr unsigned kCenterImage = 0x0200;
constexpr unsigned kVisibleGroup = 0x10020000;  // bits a template adds that the label keeps

// Serves as address and as shown text. The fit rows depend on its width in the dialog's font, so a
// longer or shorter address can break them.
const QString kAddress = QStringLiteral("https://www.example.org/");

// A dialog with one static text, built as the dialog layer builds it.
class StaticDialog {
  public:
    // The style goes into a dynamic property as an unsigned number, and the tests read it back the
    // same way. The default rectangle is larger than the short texts used here, so that attaching
    // has something to shrink.
    explicit StaticDialog(const QString& text, unsigned style = 0,
                          QRect rect = QRect(10, 20, 200, 30)) {
        // The label inherits this font from the dialog. Its fixed size keeps the address within
        // the width limits that FollowsTheAlignment asserts.
        dialog_.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        dialog_.resize(400, 200);
        // The dialog owns the label, so the label is gone once the StaticDialog is;
        // LinkOutlivesItsStatic uses this.
        label_ = new QLabel(&dialog_);
        label_->setTextFormat(Qt::PlainText);
        label_->setText(text);
        label_->setWordWrap(true);
        label_->setGeometry(rect);
        label_->setProperty("style", style);
    }
    QWidget& Dialog() { return dialog_; }
    QLabel* Label() const { return label_; }
    // The size of text in the label's font, underlined as the link shows it.
    QSize TextSize() const {
        // Underlines a copy of the font, so the size can be taken before the attach and still
        // match the label afterwards. The label itself is not changed.
        QFont font = label_->font();
        font.setUnderline(true);
        const QFontMetrics metrics(font);
        return {metrics.horizontalAdvance(label_->text()), metrics.height()};
    }

  private:
    QWidget dialog_;
    QLabel* label_;
};

// Sees every message box while it lives.
class RecordingPrompter : public platform::Prompter {
  public:
    // Installs itself and keeps the prompter it replaces, which the destructor puts back. Two of
    // them must therefore end in the reverse order of their making. Prompt() only notes the
    // caption and text and returns, so no box waits for a user.
    RecordingPrompter() : previous_(platform::SetPrompter(this)) {}
    ~RecordingPrompter() override { platform::SetPrompter(previous_); }
    void Prompt(const QString& caption, const QString& text) override {
        boxes.emplace_back(caption, text);
    }
    std::vector<std::pair<QString, QString>> boxes;

  private:
    platform::Prompter* previous_;
};

// Delivers the move straight to the label before returning, without the real pointer. The point is
// in the label's coordinates and may lie outside it, which lets a test try the pixel just past an
// edge.
void SendMove(QLabel* label, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, label->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
}

// The hover colour has no fixed value: it is the highlight colour of the application's palette.
TEST(LinkLabel, StartsWithTheLinkColoursAndUnattached) {
    const LinkLabel link;
    EXPECT_EQ(link.LinkColor(), QColor(0, 0, 238));
    EXPECT_EQ(link.VisitedColor(), QColor(85, 26, 139));
    EXPECT_EQ(link.HoverColor(), QApplication::palette().color(QPalette::Highlight));
    EXPECT_FALSE(link.IsAttached());
    EXPECT_FALSE(link.IsVisited());
    EXPECT_FALSE(link.IsMouseOver());
}

// A row gives the two inputs, the static's text and the address set beforehand, and the two
// results. An empty QString in `addressBefore` means that no address was given.
struct AttachCase {
    const char* name;
    QString text;           // of the static in the template
    QString addressBefore;  // given before the attach
    QString shownText;      // afterwards
    QString address;        // afterwards, also the tooltip
};

void PrintTo(const AttachCase& c, std::ostream* os) {
    *os << c.name;
}

class AttachText : public testing::TestWithParam<AttachCase> {};

// Sets the address before the attach, so that the attach has to settle both: an empty static shows
// the address, an empty address is taken from the text, and where both are given and differ each
// stays as it is.
TEST_P(AttachText, SettlesTextAndAddress) {
    const AttachCase& c = GetParam();
    StaticDialog dialog(c.text);
    LinkLabel link;
    link.SetAddress(c.addressBefore);
    link.Attach(dialog.Label());
    EXPECT_EQ(dialog.Label()->text(), c.shownText);
    EXPECT_EQ(link.Address(), c.address);
    EXPECT_EQ(dialog.Label()->toolTip(), c.address);
}

// The markup row has no address, so its text, tags included, must come back unchanged as shown
// text, address and tooltip.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttachText,
    testing::Values(AttachCase{"both_empty", {}, {}, {}, {}},
                    AttachCase{
                        "address_shown_in_an_empty_static", {}, kAddress, kAddress, kAddress},
                    AttachCase{"text_becomes_the_address", kAddress, {}, kAddress, kAddress},
                    AttachCase{"text_and_address_differ", QStringLiteral("Our web site"), kAddress,
                               QStringLiteral("Our web site"), kAddress},
                    AttachCase{"markup_stays_text",
                               QStringLiteral("<b>bold</b>"),
                               {},
                               QStringLiteral("<b>bold</b>"),
                               QStringLiteral("<b>bold</b>")}),
    [](const testing::TestParamInfo<AttachCase>& info) { return info.param.name; });

TEST(LinkLabel, AttachMakesTheStaticLookAndActAsALink) {
    StaticDialog dialog(kAddress, kVisibleGroup);
    // A copy taken before the attach, to show that only the underline is new while family and size
    // stay.
    const QFont dialogFont = dialog.Label()->font();
    LinkLabel link;
    link.Attach(dialog.Label());

    ASSERT_TRUE(link.IsAttached());
    EXPECT_EQ(link.Label(), dialog.Label());
    const QFont font = dialog.Label()->font();
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(font.family(), dialogFont.family());
    EXPECT_EQ(font.pointSizeF(), dialogFont.pointSizeF());
    EXPECT_EQ(dialog.Label()->cursor().shape(), Qt::PointingHandCursor);
    // The attach adds its bit to those already there: losing the template's bits fails here as
    // much as a missing kNotify.
    EXPECT_EQ(dialog.Label()->property("style").toUInt(), kVisibleGroup | kNotify);
    EXPECT_EQ(dialog.Label()->palette().color(QPalette::WindowText), QColor(0, 0, 238));
    EXPECT_EQ(dialog.Label()->textFormat(), Qt::PlainText);
}

// A widget that is not a label is refused without using up the link, so the next attach succeeds.
// After that a further attach is ignored, and the second static keeps its plain font.
TEST(LinkLabel, AttachesOnceAndOnlyToAStaticText) {
    StaticDialog first(QStringLiteral("first"));
    StaticDialog second(QStringLiteral("second"));
    QWidget notAStatic;
    LinkLabel link;

    link.Attach(&notAStatic);
    EXPECT_FALSE(link.IsAttached());
    link.Attach(first.Label());
    link.Attach(second.Label());
    EXPECT_EQ(link.Label(), first.Label());
    EXPECT_EQ(link.Address(), QStringLiteral("first"));
    EXPECT_FALSE(second.Label()->font().underline());
}

// The expected rectangle is a function because the text's size depends on the fonts of the machine
// and is known only at run time. The rows use lambdas without captures, which convert to this
// plain pointer.
struct FitCase {
    const char* name;
    unsigned style;
    QRect before;  // relative to the text size (w, h): see Expected
    // The fitted rectangle from the text's size.
    QRect (*expected)(QSize text);
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FitToText : public testing::TestWithParam<FitCase> {};

TEST_P(FitToText, FollowsTheAlignment) {
    const FitCase& c = GetParam();
    StaticDialog dialog(kAddress, c.style, c.before);
    // Measured before the attach, from the label's own font with the underline added; the
    // rectangle found after the attach is compared with one worked out from this size.
    const QSize text = dialog.TextSize();
    // The rows' rectangles assume the address takes between 60 and 199 pixels.
    ASSERT_GT(text.width(), 60);
    ASSERT_LT(text.width(), 199);
    LinkLabel link;
    link.Attach(dialog.Label());
    EXPECT_EQ(dialog.Label()->geometry(), c.expected(text));
}

// For a text 120 pixels wide in the 200 pixel box at x = 10, the left row keeps x = 10, and the
// right row keeps the edge at 210 and so starts at 90. The two growing rows begin with a box 20
// wide, narrower than the text: one grows to the right from 10, the other to the left from the
// edge at 320.
INSTANTIATE_TEST_SUITE_P(
    Rules, FitToText,
    testing::Values(
        FitCase{"left_keeps_its_top_left_corner", 0, QRect(10, 20, 200, 30),
                [](QSize t) { return QRect(10, 20, t.width(), t.height()); }},
        FitCase{"right_keeps_its_right_edge", kRight, QRect(10, 20, 200, 30),
                [](QSize t) { return QRect(210 - t.width(), 20, t.width(), t.height()); }},
        FitCase{"center_shrinks_from_both_sides", kCenter, QRect(10, 20, 200, 30),
                [](QSize t) {
                    // With a text 120 wide, 40 pixels go from each side: x becomes 50 and the
                    // width 120.
                    const int shrink = (200 - t.width()) / 2;
                    return QRect(10 + shrink, 20, 200 - 2 * shrink, t.height());
                }},
        // 201 - width and 200 - width differ in parity, so one of this row and the one above
        // has an odd difference, whose extra pixel stays in the width.
        FitCase{"center_odd_difference", kCenter, QRect(10, 20, 201, 30),
                [](QSize t) {
                    // With a text 120 wide the difference is 81 and halves to 40, so x becomes 50
                    // and the width 121, one more than the text.
                    const int shrink = (201 - t.width()) / 2;
                    return QRect(10 + shrink, 20, 201 - 2 * shrink, t.height());
                }},
        FitCase{"center_image_centres_the_height", kCenterImage, QRect(10, 20, 200, 41),
                [](QSize t) {
                    // The same halving applied to the height: a text 13 high loses 14 above and
                    // below, which gives y = 34 and height 13. The width follows the left rule.
                    const int shrink = (41 - t.height()) / 2;
                    return QRect(10, 20 + shrink, t.width(), 41 - 2 * shrink);
                }},
        FitCase{"left_grows_to_a_longer_text", 0, QRect(10, 20, 20, 4),
                [](QSize t) { return QRect(10, 20, t.width(), t.height()); }},
        FitCase{"right_grows_leftwards", kRight, QRect(300, 20, 20, 30),
                [](QSize t) { return QRect(320 - t.width(), 20, t.width(), t.height()); }}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(LinkLabel, WithoutStyleBitsTheAlignmentDecides) {
    StaticDialog dialog(kAddress, 0, QRect(10, 20, 200, 30));
    // An invalid QVariant removes the dynamic property altogether, which is not the same as a
    // style of 0. The label's right alignment is then all that can keep the edge at 210.
    dialog.Label()->setProperty("style", QVariant());
    dialog.Label()->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const QSize text = dialog.TextSize();
    LinkLabel link;
    link.Attach(dialog.Label());
    EXPECT_EQ(dialog.Label()->geometry(),
              QRect(210 - text.width(), 20, text.width(), text.height()));
}

// The attach takes the text as the address, since none was set. The later SetAddress replaces that
// address but must leave the shown text alone.
TEST(LinkLabel, SetAddressAfterAttachChangesOnlyTheTooltipAndRefits) {
    StaticDialog dialog(QStringLiteral("Our web site"));
    LinkLabel link;
    link.Attach(dialog.Label());
    const QRect fitted = dialog.Label()->geometry();
    // Stretches the label from the same top left corner, so that a refit shows: without one the
    // 300 by 50 rectangle would stay.
    dialog.Label()->setGeometry(QRect(fitted.topLeft(), QSize(300, 50)));

    link.SetAddress(kAddress);
    EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Our web site"));
    EXPECT_EQ(dialog.Label()->toolTip(), kAddress);
    EXPECT_EQ(dialog.Label()->geometry(), fitted);
}

// Holds an attached link on a dialog that is really shown, and reads the colour from the label's
// palette, where the link puts it. Tests built on it start with the address unvisited.
class LinkColours : public testing::Test {
  protected:
    void SetUp() override {
        link.Attach(dialog.Label());
        dialog.Dialog().show();
        // Pointer moves reach a window only once it is on screen, so the tests must not begin
        // before that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.Dialog()));
    }
    QColor Shown() const { return dialog.Label()->palette().color(QPalette::WindowText); }
    // The hover colour as shown: the highlight colour, or a shade of it that reads on the
    // window's background.
    QColor Hover() const {
        return LinkLabel::Readable(link.HoverColor(),
                                   dialog.Label()->window()->palette().color(QPalette::Window));
    }

    // The link is declared after the dialog and so is destroyed first, while its static still
    // exists.
    StaticDialog dialog{kAddress};
    LinkLabel link;
    const QColor linkColour{0, 0, 238};
    const QColor visitedColour{85, 26, 139};
};

TEST_F(LinkColours, PointerMovingOnAndOffTheLabel) {
    // On a real display the pointer moves when the server says so: wait for it.
    QTest::mouseMove(dialog.Label(), QPoint(2, 2));
    EXPECT_TRUE(QTest::qWaitFor([this] { return link.IsMouseOver(); }));
    EXPECT_EQ(Shown(), Hover());

    // This point is inside the 400 by 200 dialog but well away from the label near its top left
    // corner.
    QTest::mouseMove(&dialog.Dialog(), QPoint(390, 190));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !link.IsMouseOver(); }));
    EXPECT_EQ(Shown(), linkColour);
}

// Pixels run from 0 to width - 1 and height - 1, so a point at exactly width or height is the
// first one outside. The row between the two edges brings the pointer back, so that each edge has
// a hover to end.
TEST_F(LinkColours, RightAndBottomEdgesAreOutside) {
    const QSize size = dialog.Label()->size();
    const struct {
        const char* name;
        QPoint point;
        bool over;
    } moves[] = {
        {"onto the label", QPoint(0, 0), true},
        {"last pixel inside", QPoint(size.width() - 1, size.height() - 1), true},
        {"right edge", QPoint(size.width(), 0), false},
        {"back on", QPoint(1, 1), true},
        {"bottom edge", QPoint(0, size.height()), false},
    };
    for (const auto& move : moves) {
        SendMove(dialog.Label(), move.point);
        EXPECT_EQ(link.IsMouseOver(), move.over) << move.name;
        EXPECT_EQ(Shown(), move.over ? Hover() : linkColour) << move.name;
    }
}

// Goes through the order of the colours: hover wins over visited, and visited over the plain link
// colour. The visited mark survives the hover and shows again once the pointer has left.
TEST_F(LinkColours, HoverOutranksVisitedAndLeavingEndsIt) {
    link.MarkVisited(true);
    EXPECT_EQ(Shown(), visitedColour);
    SendMove(dialog.Label(), QPoint(1, 1));
    EXPECT_EQ(Shown(), Hover());
    // Another window taking the pointer away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dialog.Label(), &leave);
    EXPECT_FALSE(link.IsMouseOver());
    EXPECT_EQ(Shown(), visitedColour);
    link.MarkVisited(false);
    EXPECT_EQ(Shown(), linkColour);
}

// Clicks against a fake desktop whose xdg-open records what it was given and exits with
// `status`.
class LinkClicks : public LinkColours {
  protected:
    // The base attaches and shows the label first. The opener then gets the fake desktop's
    // environment, so that a click runs the recorder and not the machine's xdg-open.
    void SetUp() override {
        LinkColours::SetUp();
        link.GetOpener().SetEnvironment(desktop.Environment());
        SetOpenerStatus(0);
    }
    // Writes the script anew, so the status can change between two clicks of one test. The log is
    // not cleared, and the count of runs goes on.
    void SetOpenerStatus(int status) { desktop.AddRecorder(QStringLiteral("xdg-open"), status); }
    QPoint Inside() const { return dialog.Label()->rect().center(); }
    // Clicks the label and waits for the outcome.
    void ClickAndWait() {
        // The click returns before the outcome is known. The wait runs the event loop, through
        // which the outcome comes, and gives up after 20 seconds. It returns at once when the
        // click started nothing.
        QTest::mouseClick(dialog.Label(), Qt::LeftButton, Qt::NoModifier, Inside());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !link.GetOpener().IsPending(); }, 20000));
    }
    int Opened() const { return desktop.Runs(QStringLiteral("xdg-open")); }

    // Present for the whole test, so a failure message lands in `boxes` and does not stop the test
    // with a real message box.
    RecordingPrompter prompter;
    FakeDesktop desktop;
};

TEST_F(LinkClicks, SuccessfulClickShowsTheVisitedColour) {
    ClickAndWait();
    EXPECT_EQ(desktop.ArgumentsOf(QStringLiteral("xdg-open")), QStringList{kAddress});
    EXPECT_TRUE(link.IsVisited());
    EXPECT_TRUE(prompter.boxes.empty());
    // Hover outranks visited, so the pointer has to be off the label before the visited colour can
    // be checked.
    QTest::mouseMove(&dialog.Dialog(), QPoint(390, 190));
    EXPECT_EQ(Shown(), visitedColour);
}

TEST_F(LinkClicks, FailureSaysWhyAndEndsTheVisitedState) {
    // A successful click comes first, so that the failure after it has a visited state to end.
    ClickAndWait();
    ASSERT_TRUE(link.IsVisited());

    SetOpenerStatus(3);
    ClickAndWait();
    // Two runs in all, one for each click. The single box checked below belongs to the second, as
    // the successful click shows none.
    EXPECT_EQ(Opened(), 2);
    EXPECT_FALSE(link.IsVisited());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].first, platform::ApplicationTitle());
    EXPECT_EQ(prompter.boxes[0].second.toStdString(),
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
              "filename extension.");
    QTest::mouseMove(&dialog.Dialog(), QPoint(390, 190));
    EXPECT_EQ(Shown(), linkColour);

    // The label stays usable: the next click tries again.
    SetOpenerStatus(0);
    ClickAndWait();
    EXPECT_TRUE(link.IsVisited());
}

TEST_F(LinkClicks, OnlyAPressAndReleaseOnTheLabelOpen) {
    QLabel* label = dialog.Label();
    // Five pixels past the right edge at mid height. The release is still sent to the label, so
    // only its position tells that it happened outside.
    const QPoint outside(label->width() + 5, label->height() / 2);
    const auto settled = [this] {
        return QTest::qWaitFor([this] { return !link.GetOpener().IsPending(); }, 20000);
    };

    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, Inside());
    EXPECT_FALSE(link.GetOpener().IsPending()) << "opened on the press";
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_FALSE(link.GetOpener().IsPending()) << "released off the label";

    // The press above was used up by the release off the label; if it were still remembered, this
    // release would open the address.
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, Inside());
    EXPECT_FALSE(link.GetOpener().IsPending()) << "release without a press";

    QTest::mouseClick(label, Qt::RightButton, Qt::NoModifier, Inside());
    EXPECT_FALSE(link.GetOpener().IsPending()) << "right button";
    // None of the attempts so far has run the opener, so the count below starts from zero.
    EXPECT_EQ(Opened(), 0);

    // A double click comes as press, release, double click, release.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, Inside());
    ASSERT_TRUE(settled());
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, Inside());
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, Inside());
    // Waits for whatever the second half of the double click may have started, so that the count
    // that follows is final.
    ASSERT_TRUE(settled());
    EXPECT_EQ(Opened(), 1) << "a double click opens once";
}

// The click returns while xdg-open still runs; further clicks meanwhile start nothing more.
TEST_F(LinkClicks, ClickWhileOpeningStartsNothingMore) {
    // Takes the place of the recorder that SetUp wrote under the same name; it also adds to the
    // runs file, so Opened() still counts it.
    desktop.AddSlowOpener();
    // An hour is far beyond the opener's sleep of 30 seconds, so the time limit cannot end the
    // pending state during the test.
    link.GetOpener().SetTimeLimit(std::chrono::hours(1));
    QTest::mouseClick(dialog.Label(), Qt::LeftButton, Qt::NoModifier, Inside());
    // Waits until the script has really started. The two clicks that follow therefore meet an
    // opener that is running, not one still being launched.
    const pid_t slow = desktop.SlowOpenerId();
    ASSERT_NE(slow, 0);
    QTest::mouseClick(dialog.Label(), Qt::LeftButton, Qt::NoModifier, Inside());
    QTest::mouseClick(dialog.Label(), Qt::LeftButton, Qt::NoModifier, Inside());
    EXPECT_TRUE(link.GetOpener().IsPending());
    EXPECT_FALSE(link.IsVisited());
    // Gives an outcome or a message that is already queued the chance to arrive before the checks
    // that there is none.
    QCoreApplication::processEvents();
    EXPECT_EQ(Opened(), 1);
    EXPECT_TRUE(prompter.boxes.empty());
}

// An opener still running at the time limit has taken the address.
TEST_F(LinkClicks, SlowOpenerCountsAsOpenedAtTheTimeLimit) {
    desktop.AddSlowOpener();
    // The limit of 50 ms may pass while SlowOpenerId() waits, since that wait runs the event loop
    // too; the visited state lasts, so the later check still finds it.
    link.GetOpener().SetTimeLimit(std::chrono::milliseconds(50));
    QTest::mouseClick(dialog.Label(), Qt::LeftButton, Qt::NoModifier, Inside());
    const pid_t slow = desktop.SlowOpenerId();
    ASSERT_NE(slow, 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return link.IsVisited(); }, 20000));
    // The wait of 20 seconds is shorter than the 30 seconds of sleep. A process that is still a
    // child has not been collected, so the visited state must come from the time limit.
    EXPECT_TRUE(IsChildOfThisProcess(slow)) << "the outcome came from the opener's end";
    EXPECT_TRUE(prompter.boxes.empty());
}

// Sends the static the two things that a living link reacts to, a move and a click. If the link
// left its handling behind on the label, they would reach an object that no longer exists.
TEST(LinkLabel, StaticOutlivesItsLink) {
    StaticDialog dialog(kAddress);
    {
        LinkLabel link;
        link.Attach(dialog.Label());
    }
    SendMove(dialog.Label(), QPoint(1, 1));
    QTest::mouseClick(dialog.Label(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(dialog.Label()->text(), kAddress);
}

// The label dies with its dialog and the link has to notice. Setting the address and the visited
// mark must then work without a label to update.
TEST(LinkLabel, LinkOutlivesItsStatic) {
    LinkLabel link;
    {
        StaticDialog dialog(kAddress);
        link.Attach(dialog.Label());
    }
    EXPECT_FALSE(link.IsAttached());
    link.SetAddress(QStringLiteral("https://example.com/"));
    link.MarkVisited(true);
    EXPECT_TRUE(link.IsVisited());
}

// A dialog holding its link as the converter does: a member attached to static 1016 by the
// first exchange, its address set after that.
class DialogWithLink : public platform::CDialog {
  public:
    DialogWithLink() : CDialog(Template()) {}
    LinkLabel m_link;

  protected:
    bool OnInitDialog() override {
        // The base call comes before SetAddress, so the address replaces the one that the attach
        // took from the template's text. Its result is passed on unchanged.
        const bool focus = CDialog::OnInitDialog();
        m_link.SetAddress(kAddress);
        return focus;
    }
    void DoDataExchange(platform::CDataExchange& dx) override {
        platform::DDX_Control(dx, kLinkId, m_link);
    }

  private:
    static constexpr int kLinkId = 1016;
    // Static because the base class's constructor needs the template before this dialog's own
    // members exist. It is built on the first call and then lives as long as the program.
    static const platform::DialogTemplate& Template() {
        static const platform::DialogTemplate dialogTemplate = [] {
            platform::DialogTemplate t;
            t.caption = QStringLiteral("Link");
            t.cx = 270;
            t.cy = 60;
            t.controls.push_back(platform::ControlTemplate{
                kLinkId, platform::ControlKind::StaticText, QStringLiteral("www.example.org"), 176,
                8, 84, 8, platform::SS_LEFT});
            return t;
        }();
        return dialogTemplate;
    }
};

TEST(LinkLabel, FirstExchangeOfItsDialogAttachesIt) {
    DialogWithLink dialog;
    // Making the dialog object attaches nothing yet; the label can be looked up only after
    // Create().
    ASSERT_FALSE(dialog.m_link.IsAttached());
    dialog.Create();
    auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(1016));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(dialog.m_link.Label(), label);
    // The template's text stays on show; the address set afterwards is what opens.
    EXPECT_EQ(label->text(), QStringLiteral("www.example.org"));
    EXPECT_EQ(dialog.m_link.Address(), kAddress);
    EXPECT_EQ(label->toolTip(), kAddress);
    EXPECT_TRUE(label->font().underline());
    const QFontMetrics metrics(label->font());
    // The template's numbers are dialog units and become pixels through the dialog's base units.
    // Of the mapped rectangle only the top left corner survives, as the text is left aligned; the
    // size is that of the underlined text.
    const QRect templateRect = platform::MapDialogRect(QRect(176, 8, 84, 8), dialog.BaseUnits());
    EXPECT_EQ(label->geometry(),
              QRect(templateRect.topLeft(),
                    QSize(metrics.horizontalAdvance(label->text()), metrics.height())));
    // Later exchanges leave it attached to the same static.
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.m_link.Label(), label);
}

}  // namespace

// The link's three colours read on the window's background, light or dark, with at least 4.5:1
// contrast; the link and visited colours stay as they are on a light background, where they
// reach it. A palette that changes while the label is shown (a switch to a dark theme) is
// followed.
TEST(LinkContrast, EveryStateReadsOnLightAndDarkWindows) {
    // `keepsTheLinkColours` marks the backgrounds on which link and visited colour must be exactly
    // the standard ones. By the WCAG formula the link blue has about 9.4:1 on white but only about
    // 2.2:1 on black, so on the dark rows it has to be shaded and just the contrast is checked.
    struct Theme {
        const char* name;
        QColor window;
        QColor highlight;
        bool keepsTheLinkColours;
    };
    // The last row is dark in its highlight as well: (0, 0, 128) has about 1.3:1 on black, so the
    // hover colour needs a shade too.
    const Theme themes[] = {
        {"white", QColor(255, 255, 255), QColor(0, 120, 215), true},
        {"light grey", QColor(239, 239, 239), QColor(48, 140, 198), true},
        {"dark grey", QColor(53, 53, 53), QColor(42, 130, 218), false},
        {"black", QColor(0, 0, 0), QColor(0, 0, 128), false},
    };
    // The application's palette is shared by the whole process, so it is kept here and put back
    // after the loops.
    const QPalette original = QApplication::palette();
    for (const bool afterAttach : {false, true}) {
        for (const Theme& theme : themes) {
            const std::string where =
                std::string(theme.name) + (afterAttach ? ", set after the attach" : "");
            // In later rounds this still holds the previous theme, which does no harm: both
            // colours that the checks depend on are set anew.
            QPalette palette = QApplication::palette();
            palette.setColor(QPalette::Window, theme.window);
            palette.setColor(QPalette::Highlight, theme.highlight);
            StaticDialog dialog(kAddress);
            if (!afterAttach) {
                dialog.Dialog().setPalette(palette);
            }
            // Comes before the link is made, because a link's hover colour starts as the
            // application's highlight.
            QApplication::setPalette(palette);
            LinkLabel link;
            link.Attach(dialog.Label());
            if (afterAttach) {
                dialog.Dialog().setPalette(palette);
            }
            // Reads the label's palette afresh at each call, since the link changes it with every
            // state.
            const auto shown = [&] {
                return dialog.Label()->palette().color(QPalette::WindowText);
            };
            EXPECT_GE(LinkLabel::Contrast(shown(), theme.window), 4.5) << where;
            if (theme.keepsTheLinkColours) {
                EXPECT_EQ(shown(), QColor(0, 0, 238)) << where;
            }
            link.MarkVisited(true);
            EXPECT_GE(LinkLabel::Contrast(shown(), theme.window), 4.5) << where << ", visited";
            if (theme.keepsTheLinkColours) {
                EXPECT_EQ(shown(), QColor(85, 26, 139)) << where;
            }
            // The visited mark is still set here, so the colour checked next is the hover colour
            // only because hover outranks it.
            SendMove(dialog.Label(), QPoint(1, 1));
            ASSERT_TRUE(link.IsMouseOver());
            EXPECT_GE(LinkLabel::Contrast(shown(), theme.window), 4.5) << where << ", hover";
        }
    }
    QApplication::setPalette(original);
}

// The last check leaves little room: by the WCAG formula white on (118, 118, 118) has about
// 4.54:1, so a lightening that stops clearly short of white would miss 4.5.
TEST(LinkContrast, ReadableKeepsAColourThatReachesItAndOtherwiseShadesIt) {
    // The two ends of the scale: black and white give (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // against itself gives 1.
    EXPECT_NEAR(LinkLabel::Contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(LinkLabel::Contrast(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_EQ(LinkLabel::Readable(QColor(0, 0, 238), Qt::white), QColor(0, 0, 238));
    // Blue on near black becomes a lighter blue, still blue.
    const QColor light = LinkLabel::Readable(QColor(0, 0, 238), QColor(30, 30, 30));
    EXPECT_GE(LinkLabel::Contrast(light, QColor(30, 30, 30)), 4.5);
    // White would pass the contrast check as well, but its blue and red are equal; this holds the
    // result to a shade that is still blue.
    EXPECT_GT(light.blue(), light.red());
    // Grey on grey, where no shade of it towards white can reach 4.5:1, ends at white.
    EXPECT_GE(LinkLabel::Contrast(LinkLabel::Readable(QColor(120, 120, 120), QColor(118, 118, 118)),
                                  QColor(118, 118, 118)),
              4.5);
}

}  // namespace projkit::link
