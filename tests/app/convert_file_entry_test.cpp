// The two ways from the converter window into the Convert file dialog: the window menu's
// "Convert a file..." and a table file dropped on the window. The dialog opens with the window's
// choices, and the window keeps its own whatever the dialog changes.
#include "converter_fixture.h"

#include "dialogs/convert_file_dialog.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace projkit::dialogs::testing {
namespace {

// What the Convert file dialog showed when it opened.
struct Opened {
    bool shown = false;
    QString input;
    QString output;
    bool utmToLl = false;
    bool degMinSec = false;
    QString spheroid;
    QString zone;
    bool focusInInput = false;
};

// Watches for the Convert file dialog, notes what it shows, changes the direction there, and
// closes it with Esc.
WhileOpen* WatchConvertFile(Opened& opened) {
    return new WhileOpen([&opened](QWidget* top) {
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Convert a &file...")) {
                    menu->setActiveAction(action);
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
            return false;
        }
        auto* file = dynamic_cast<ConvertFileDialog*>(top);
        if (file == nullptr) {
            return false;
        }
        opened.shown = true;
        const ConvertFileDialog::Controls& ui = file->Ui();
        opened.input = ui.input->text();
        opened.output = ui.output->text();
        opened.utmToLl = ui.utmToLl->isChecked();
        opened.degMinSec = ui.readAngles->currentText() == QStringLiteral("deg,min,sec") &&
                           ui.writeAngles->currentText() == QStringLiteral("deg,min,sec");
        opened.spheroid = ui.spheroid->currentText();
        opened.zone = ui.zone->text();
        opened.focusInInput = QApplication::focusWidget() == ui.input;
        // A change here is the dialog's own.
        Click(opened.utmToLl ? ui.llToUtm : ui.utmToLl);
        Type(ui.zone, QStringLiteral("1C"));
        QTest::keyClick(file, Qt::Key_Escape);
        return true;
    });
}

TEST_F(ConverterTest, WindowMenuOpensConvertFileWithTheWindowsChoices) {
    CConverterDlg dialog;
    Open(dialog);
    Click(Radio(dialog, IDC_UTM_TO_LL));
    Click(Radio(dialog, IDC_DEG_MIN_SEC));
    ChooseSpheroid(dialog, 6);
    Type(dialog, IDC_ZONE, QStringLiteral("33T"));

    Opened opened;
    std::unique_ptr<WhileOpen> watch(WatchConvertFile(opened));
    Button(dialog, IDC_CONVERT)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);

    ASSERT_TRUE(opened.shown);
    EXPECT_TRUE(opened.input.isEmpty());
    EXPECT_TRUE(opened.output.isEmpty());
    EXPECT_TRUE(opened.focusInInput);
    EXPECT_TRUE(opened.utmToLl);
    EXPECT_TRUE(opened.degMinSec);
    EXPECT_EQ(opened.spheroid, Spheroids(dialog)->itemText(6));
    EXPECT_EQ(opened.zone, QStringLiteral("33T"));
    // The window's own choices stay as they were.
    EXPECT_TRUE(Radio(dialog, IDC_UTM_TO_LL)->isChecked());
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("33T"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompter.texts.isEmpty());
}

QMimeData* Files(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    return data;
}

// Drags data over the window and drops it; true when the window took the drag.
bool Drop(CConverterDlg& dialog, QMimeData* data) {
    const QPoint at(dialog.width() / 2, dialog.height() - 8);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drop);
    return drop.isAccepted();
}

TEST_F(ConverterTest, DroppedTableOpensConvertFileWithThePath) {
    CConverterDlg dialog;
    Open(dialog);
    const QString path = QDir::temp().filePath(QStringLiteral("waypoints.CSV"));
    std::unique_ptr<QMimeData> data(Files({path}));

    Opened opened;
    std::unique_ptr<WhileOpen> watch(WatchConvertFile(opened));
    ASSERT_TRUE(Drop(dialog, data.get()));
    QTRY_VERIFY(opened.shown);
    EXPECT_EQ(opened.input, path);
    EXPECT_EQ(opened.output, QDir::temp().filePath(QStringLiteral("waypoints-utm.CSV")));
    EXPECT_EQ(opened.zone, QStringLiteral("18S"));
    EXPECT_FALSE(opened.utmToLl);
    EXPECT_FALSE(Radio(dialog, IDC_UTM_TO_LL)->isChecked());
    EXPECT_EQ(Text(dialog, IDC_ZONE), QStringLiteral("18S"));
}

TEST_F(ConverterTest, DragOfAnythingButOneTableIsRefused) {
    CConverterDlg dialog;
    Open(dialog);
    for (const QStringList& paths :
         {QStringList{QStringLiteral("/tmp/photo.png")},
          QStringList{QStringLiteral("/tmp/a.csv"), QStringLiteral("/tmp/b.csv")},
          QStringList{QStringLiteral("/tmp/notes.txt.gz")}}) {
        std::unique_ptr<QMimeData> data(Files(paths));
        EXPECT_FALSE(Drop(dialog, data.get())) << paths.join(QLatin1Char(' ')).toStdString();
    }
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("34,-75"));
    EXPECT_FALSE(Drop(dialog, text.get()));
}

}  // namespace
}  // namespace projkit::dialogs::testing
