// A latitude and longitude pasted into the window's Lat or Long as one text, as web maps and GIS
// programs copy a point, fills both fields in the window's format; any other text is pasted as
// always.
#include "converter_fixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace projkit::dialogs::testing {
namespace {

// One row of the paste test. A field that the paste leaves alone still shows the first start's
// 34.0 or -75.0, so the two expected texts also tell whether a row filled both fields or only the
// one pasted into.
struct PasteCase {
    const char* name;
    QString text;  // the clipboard's
    bool dms;      // the window's format
    int field;     // pasted into
    // What Lat and Long show then.
    QString lat;
    QString lon;
};

// googletest finds this by argument-dependent lookup and names a failing row by it instead of
// dumping the struct's bytes.
void PrintTo(const PasteCase& row, std::ostream* out) {
    *out << row.name;
}

class PastedPair : public ConverterTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PastedPair, FillsBothFieldsInTheWindowsFormat) {
    const PasteCase& row = GetParam();
    CConverterDlg dialog;
    Open(dialog);
    if (row.dms) {
        // Choosing the format does not rewrite the angles already shown: the row
        // one_angle_in_deg_min_sec still expects -75.0 in Long.
        Click(Radio(dialog, IDC_DEG_MIN_SEC));
    }
    QLineEdit* edit = Edit(dialog, row.field);
    // Emptied first, so that a text pasted as it is, such as "hello, world", stands alone in the
    // field.
    Type(edit, QString());
    QGuiApplication::clipboard()->setText(row.text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(dialog, IDC_LAT), row.lat);
    EXPECT_EQ(Text(dialog, IDC_LONG), row.lon);
    EXPECT_TRUE(prompter.texts.isEmpty());
}

// Worked values: 40°26'46.3" is 40 + 26/60 + 46.3/3600 = 40.446194, and W makes the longitude
// negative. The other way, 40.446 gives 0.446 * 60 = 26.76 minutes and 0.76 * 60 = 45.60 seconds,
// so 40,26,45.60; a negative angle carries its sign on each of the three parts.
INSTANTIATE_TEST_SUITE_P(
    Window, PastedPair,
    ::testing::Values(
        PasteCase{"web_map_decimal", QStringLiteral("40.446, -79.982"), false, IDC_LAT,
                  QStringLiteral("40.446"), QStringLiteral("-79.982")},
        PasteCase{"symbols_into_long", QStringLiteral("40\u00b026'46.3\"N 79\u00b058'56.0\"W"),
                  false, IDC_LONG, QStringLiteral("40.446194"), QStringLiteral("-79.98222")},
        // Longer than the field takes: the hemisphere letter at the end is not cut off.
        PasteCase{"longer_than_the_field",
                  QStringLiteral("40\u00b026'46.312345\"N 79\u00b058'56.012345\"W"), false, IDC_LAT,
                  QStringLiteral("40.446198"), QStringLiteral("-79.98222")},
        PasteCase{"wkt_longitude_first", QStringLiteral("POINT (-79.982 40.446)"), false, IDC_LAT,
                  QStringLiteral("40.446"), QStringLiteral("-79.982")},
        PasteCase{"written_in_deg_min_sec", QStringLiteral("40.446, -79.982"), true, IDC_LAT,
                  QStringLiteral("40,26,45.60"), QStringLiteral("-79,-58,-55.21")},
        // The field's own form stays as pasted; so does text that is no pair.
        PasteCase{"one_angle_in_deg_min_sec", QStringLiteral("34,12,33.55"), true, IDC_LAT,
                  QStringLiteral("34,12,33.55"), QStringLiteral("-75.0")},
        PasteCase{"degrees_and_minutes_in_deg_min_sec", QStringLiteral("34,12"), true, IDC_LONG,
                  QStringLiteral("34.0"), QStringLiteral("34,12")},
        PasteCase{"one_decimal_angle", QStringLiteral("34.5"), false, IDC_LONG,
                  QStringLiteral("34.0"), QStringLiteral("34.5")},
        PasteCase{"no_pair", QStringLiteral("hello, world"), false, IDC_LAT,
                  QStringLiteral("hello, world"), QStringLiteral("-75.0")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterTest, PairDroppedOrPastedFromTheMenuFillsBothFields) {
    CConverterDlg dialog;
    Open(dialog);
    QLineEdit* lat = Edit(dialog, IDC_LAT);

    QMimeData data;
    data.setText(QStringLiteral("35.25, -75.5"));
    const QPoint at(lat->width() / 2, lat->height() / 2);
    // Qt delivers a drop to the widget that accepted the drag before it, so the enter event has to
    // be sent first. Both events only point to data, which must outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lat, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lat, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Lat was not emptied here: a dropped pair replaces the 34.0 instead of being inserted into
    // it.
    EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("35.25"));
    EXPECT_EQ(Text(dialog, IDC_LONG), QStringLiteral("-75.5"));

    // The context menu's Paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("N 40 26.767 W 079 58.933"));
    QStringList actions;
    // Set up before the event is sent, because the checks right after sendEvent count on the menu
    // having been answered by then.
    WhileOpen watch([&actions](QWidget* top) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (menu == nullptr) {
            return false;
        }
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            actions << action->text();
            // Qt may append the shortcut to the action's text, so only its start is compared.
            if (action->text().startsWith(QLatin1String("&Paste"))) {
                paste = action;
            }
        }
        // Triggering an action from code does not close its menu, so it is closed here.
        menu->close();
        if (paste != nullptr) {
            paste->trigger();
        }
        return true;
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, lat->mapToGlobal(at));
    QApplication::sendEvent(lat, &menuEvent);
    // Stays empty if no menu came up, which tells that failure from a Paste that did nothing.
    EXPECT_FALSE(actions.isEmpty());
    // 40 + 26.767/60 = 40.446117; the hemisphere letters come before the numbers this time.
    EXPECT_EQ(Text(dialog, IDC_LAT), QStringLiteral("40.446117"));
    EXPECT_EQ(Text(dialog, IDC_LONG), QStringLiteral("-79.982216"));
}

}  // namespace
}  // namespace projkit::dialogs::testing
