// Exchange between members and controls: display forms, the checks, and where a refusal
// leaves the members, the focus and the selection.
#include "recording_prompter.h"
#include "test_dialog.h"

#include "platform/message_box.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace projkit::platform {

namespace {

using namespace platform;
using namespace platform::testing;

// Create performs the exchange from members to controls. The double appears with 15 significant
// digits, so 3762156.103103933 ends in 393, and the float with up to 6, so 34.1f does not show its
// binary remainder. A choice of -1 leaves every button of the group unchecked.
TEST(DataExchange, ShowsMembersInTheirDisplayForms) {
    ExchangeDialog dialog;
    dialog.m_grid = 3762156.103103933;
    dialog.m_angle = 34.1f;
    dialog.m_name = QStringLiteral("18S");
    dialog.m_choiceA = 1;
    dialog.m_choiceB = -1;
    dialog.Create();

    EXPECT_EQ(Edit(dialog, kIdGrid)->text(), QStringLiteral("3762156.10310393"));
    EXPECT_EQ(Edit(dialog, kIdAngle)->text(), QStringLiteral("34.1"));
    EXPECT_EQ(Edit(dialog, kIdName)->text(), QStringLiteral("18S"));
    EXPECT_FALSE(Control<QRadioButton>(dialog, kIdFirstA)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, kIdFirstA + 1)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, kIdFirstB)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, kIdFirstB + 1)->isChecked());
}

TEST(DataExchange, SavesEveryControlWhenAllPass) {
    ExchangeDialog dialog;
    dialog.Create();
    // Blanks around a number are ignored and an exponent is accepted. Shown again at the end of
    // the test, the same value is written out as 1000000.
    Edit(dialog, kIdGrid)->setText(QStringLiteral("  1e6 "));
    Edit(dialog, kIdAngle)->setText(QStringLiteral("-180"));
    Edit(dialog, kIdName)->setText(QStringLiteral("33T"));
    Control<QRadioButton>(dialog, kIdFirstB + 1)->setChecked(true);
    RecordingPrompter prompter;

    // With true the exchange runs from the controls to the members and returns whether every check
    // passed; with false it runs the other way.
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_TRUE(prompter.texts.isEmpty());
    EXPECT_EQ(dialog.m_grid, 1e6);
    EXPECT_EQ(dialog.m_angle, -180.0f);
    EXPECT_EQ(dialog.m_name, QStringLiteral("33T"));
    EXPECT_EQ(dialog.m_choiceA, 0);
    EXPECT_EQ(dialog.m_choiceB, 1);

    dialog.UpdateData(false);
    EXPECT_EQ(Edit(dialog, kIdGrid)->text(), QStringLiteral("1000000"));
}

// A refused number: its member keeps the old value, and every other control is still taken, so
// nothing the user corrected elsewhere is lost.
TEST(DataExchange, RefusedNumberKeepsItsOldValueAndTheOthersAreTaken) {
    ExchangeDialog dialog;
    dialog.m_grid = 7.0;
    dialog.m_angle = 5.0f;
    dialog.m_name = QStringLiteral("old");
    dialog.Create();
    Edit(dialog, kIdGrid)->setText(QStringLiteral("500000m"));
    Edit(dialog, kIdAngle)->setText(QStringLiteral("12"));
    Edit(dialog, kIdName)->setText(QStringLiteral("new"));
    // Puts the cursor inside the text with nothing selected, so the full selection checked at the
    // end must come from the refusal.
    Edit(dialog, kIdGrid)->setCursorPosition(2);
    RecordingPrompter prompter;

    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(prompter.texts, QStringList{QStringLiteral("Please enter a number.")});
    EXPECT_EQ(prompter.captions, QStringList{ApplicationTitle()});
    EXPECT_EQ(dialog.m_grid, 7.0);
    // The angle and the name have changed although the grid value was refused: the exchange does
    // not stop at the first failure.
    EXPECT_EQ(dialog.m_angle, 12.0f);
    EXPECT_EQ(dialog.m_name, QStringLiteral("new"));
    // focusWidget is the dialog's own record of the focus, so the check works although the dialog
    // is never shown or activated.
    EXPECT_EQ(dialog.focusWidget(), Edit(dialog, kIdGrid));
    EXPECT_EQ(Edit(dialog, kIdGrid)->selectedText(), QStringLiteral("500000m"));
}

// A range refusal comes after the value is stored: the member holds the refused value.
TEST(DataExchange, RangeRefusalKeepsTheNewValue) {
    // The 200 typed below is a valid number, so it is stored first and only then compared with the
    // bounds. A caller that gets false must therefore not take the members to be unchanged or
    // within range.
    ExchangeDialog dialog;
    dialog.m_name = QStringLiteral("old");
    dialog.Create();
    Edit(dialog, kIdAngle)->setText(QStringLiteral("200"));
    Edit(dialog, kIdName)->setText(QStringLiteral("new"));
    RecordingPrompter prompter;

    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(prompter.texts,
              QStringList{QStringLiteral("Please enter a number between -180 and 180.")});
    EXPECT_EQ(dialog.m_angle, 200.0f);
    EXPECT_EQ(dialog.m_name, QStringLiteral("new"));
    EXPECT_EQ(dialog.focusWidget(), Edit(dialog, kIdAngle));
    EXPECT_EQ(Edit(dialog, kIdAngle)->selectedText(), QStringLiteral("200"));
}

// Two refusals in one exchange: one prompt, about the first, named after its control; the
// focus stays there. A quiet exchange takes the valid controls and says nothing.
TEST(DataExchange, OnePromptNamesTheFirstRefusedControl) {
    ExchangeDialog dialog;
    dialog.m_grid = 7.0;
    dialog.m_angle = 5.0f;
    dialog.Create();
    // The accessible name becomes the prefix of the prompt. Without one, as in the refused number
    // test, the same refusal gives the bare sentence.
    Edit(dialog, kIdGrid)->setAccessibleName(QStringLiteral("UTM X"));
    Edit(dialog, kIdGrid)->setText(QStringLiteral("abc"));
    // A second refusal in the same exchange. It gets no prompt of its own, but its member keeps
    // the old 5.
    Edit(dialog, kIdAngle)->setText(QStringLiteral("def"));
    Edit(dialog, kIdName)->setText(QStringLiteral("new"));
    RecordingPrompter prompter;

    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(prompter.texts, QStringList{QStringLiteral("UTM X: Please enter a number.")});
    EXPECT_EQ(dialog.focusWidget(), Edit(dialog, kIdGrid));

    // Moves the focus away from the refused control, so that a quiet exchange that pulled it back
    // would be noticed.
    Edit(dialog, kIdName)->setFocus();
    Edit(dialog, kIdName)->setText(QStringLiteral("two"));
    EXPECT_FALSE(dialog.SaveValidData());
    // The one prompt is still the one from the UpdateData call above.
    EXPECT_EQ(prompter.texts.size(), 1);
    EXPECT_EQ(dialog.focusWidget(), Edit(dialog, kIdName));
    EXPECT_EQ(dialog.m_grid, 7.0);
    EXPECT_EQ(dialog.m_angle, 5.0f);
    EXPECT_EQ(dialog.m_name, QStringLiteral("two"));
}

TEST(DataExchange, RangeBoundsAreIncludedAndShowingNeverPrompts) {
    ExchangeDialog dialog;
    // Outside the range of -180 to 180. Create only shows it, and the check belongs to saving, so
    // a bad value from the program appears as it is.
    dialog.m_angle = 500.0f;
    // Set up before Create, so that a prompt raised while showing would be recorded too.
    RecordingPrompter prompter;
    dialog.Create();
    EXPECT_EQ(Edit(dialog, kIdAngle)->text(), QStringLiteral("500"));
    for (const char* bound : {"-180", "180"}) {
        Edit(dialog, kIdAngle)->setText(QString::fromLatin1(bound));
        EXPECT_TRUE(dialog.UpdateData(true)) << bound;
    }
    EXPECT_TRUE(prompter.texts.isEmpty());
}

// The float member takes the single-precision value of what was typed.
TEST(DataExchange, SinglePrecisionFieldRoundsToFloat) {
    ExchangeDialog dialog;
    dialog.Create();
    Edit(dialog, kIdAngle)->setText(QStringLiteral("34.123456789"));
    ASSERT_TRUE(dialog.UpdateData(true));
    // Compared with a float literal: the typed digits and the member must round to the same
    // single-precision number. The text shown next has six digits, 34.1235, and so holds less than
    // the member does.
    EXPECT_EQ(dialog.m_angle, 34.123456789f);
    dialog.UpdateData(false);
    EXPECT_EQ(Edit(dialog, kIdAngle)->text(), QStringLiteral("34.1235"));
}

TEST(DataExchange, RadioGroupWithoutCheckedButtonReadsMinusOne) {
    ExchangeDialog dialog;
    dialog.m_choiceA = 0;
    dialog.Create();
    ASSERT_TRUE(Control<QRadioButton>(dialog, kIdFirstA)->isChecked());

    // A value outside the group unchecks all, even the exclusive group's checked button.
    dialog.m_choiceA = 5;
    dialog.UpdateData(false);
    EXPECT_FALSE(Control<QRadioButton>(dialog, kIdFirstA)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, kIdFirstA + 1)->isChecked());
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_choiceA, -1);
}

TEST(DataExchange, RadioGroupsAreIndependentAndExclusive) {
    ExchangeDialog dialog;
    dialog.m_choiceA = 0;
    dialog.m_choiceB = 0;
    dialog.Create();
    // Checking the second button of group A unchecks its first, while group B keeps its own
    // choice.
    QTest::mouseClick(Control<QRadioButton>(dialog, kIdFirstA + 1), Qt::LeftButton);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_choiceA, 1);
    EXPECT_EQ(dialog.m_choiceB, 0);
}

TEST(DataExchange, LengthLimitStopsTypingAndPasting) {
    ExchangeDialog dialog;
    dialog.Create();
    QLineEdit* name = Edit(dialog, kIdName);
    // The name field holds three characters; the keys after the third are dropped.
    QTest::keyClicks(name, QStringLiteral("abcdef"));
    EXPECT_EQ(name->text(), QStringLiteral("abc"));

    // A paste keeps what fits.
    name->setText(QStringLiteral("a"));
    name->setCursorPosition(1);
    // One character is there already, so two of the four fit: a and wx.
    name->insert(QStringLiteral("wxyz"));
    EXPECT_EQ(name->text(), QStringLiteral("awx"));
}

// A text the program sets stays whole; the user can shorten it, and saving refuses it while it
// is too long.
TEST(DataExchange, LongerTextFromTheProgramIsRefusedAtSaving) {
    ExchangeDialog dialog;
    dialog.Create();
    // Set after Create and shown by the exchange below, which is the program's way into the
    // control and is not cut to three characters.
    dialog.m_name = QStringLiteral("abcde");
    dialog.UpdateData(false);
    QLineEdit* name = Edit(dialog, kIdName);
    EXPECT_EQ(name->text(), QStringLiteral("abcde"));

    QTest::keyClick(name, Qt::Key_End);
    // At five characters there is no room for another, so the key does nothing. It also must not
    // cut the text down to the limit.
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(name->text(), QStringLiteral("abcde"));
    // Shorter by one, but four characters are still over the limit, so the save below has
    // something to refuse.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), QStringLiteral("abcd"));

    // Emptied so that the abcd found after the save can only have come from the control.
    dialog.m_name.clear();
    RecordingPrompter prompter;
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(prompter.texts,
              QStringList{QStringLiteral("Please enter no more than 3 characters.")});
    // The text was taken before its length was checked.
    EXPECT_EQ(dialog.m_name, QStringLiteral("abcd"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("abcd"));
}

TEST(DataExchange, ControlIsAttachedOnceAtTheFirstExchange) {
    ExchangeDialog dialog;
    dialog.Create();
    // Create has already run one exchange, and that one attached the control.
    ASSERT_NE(dialog.m_link.widget, nullptr);
    EXPECT_EQ(dialog.m_link.widget, dialog.GetDlgItem(kIdLink));
    // Two more exchanges, one in each direction. The count below must stay at one, so attaching is
    // tied to the first exchange and not repeated.
    dialog.UpdateData(false);
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.m_link.attachCount, 1);
    EXPECT_TRUE(dialog.m_list.IsAttached());
}

}  // namespace

}  // namespace projkit::platform
