// Shows the converter window, the Find UTM dialog, the Convert file dialog and the About box side
// by side on the screen and waits, so that accessibility_tree.py can read them over AT-SPI as a
// screen reader does. Prints "ready" once all four are shown; ends on SIGTERM or when stdin
// closes.
#include "dialogs/about_box.h"
#include "dialogs/convert_file_dialog.h"
#include "dialogs/converter_dlg.h"
#include "dialogs/find_zone_dialog.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>
#include <csignal>
#include <cstdio>

namespace projkit::dialogs {

int Run(int argc, char** argv) {
    QApplication application(argc, argv);
    // The converter reads no settings of the user's: a first start in a folder of its own.
    QTemporaryDir folder;
    CConverterDlg converter;
    converter.SetSettingsFile(folder.filePath(QStringLiteral("projkit.ini")).toStdString());
    converter.Create();
    converter.move(0, 0);
    converter.show();

    CFindZoneDlg find(&converter);
    find.m_lat = 34.0f;
    find.m_long = -75.0f;
    find.Create();
    find.move(0, 420);
    find.show();

    QFile table(folder.filePath(QStringLiteral("waypoints.csv")));
    if (table.open(QIODevice::WriteOnly)) {
        table.write("id,lat,lon\n1,35.2506,-75.5289\n");
        table.close();
    }
    filejob::FormChoices opening;
    opening.input = table.fileName();
    opening.conversion.spheroid = 2;  // Clarke 1866, the window's spheroid at its first start
    ConvertFileDialog file(opening, &converter);
    file.move(520, 0);
    file.show();

    CAboutBox about(&converter);
    about.Create();
    about.move(520, 700);
    about.show();

    for (QWidget* dialog : {static_cast<QWidget*>(&converter), static_cast<QWidget*>(&find),
                            static_cast<QWidget*>(&file), static_cast<QWidget*>(&about)}) {
        if (!QTest::qWaitForWindowExposed(dialog)) {
            std::fprintf(stderr, "accessible_dialogs: %s was never shown\n",
                         qPrintable(dialog->windowTitle()));
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // The reader closes stdin when it is done (or dies).
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&application] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            application.quit();
        }
    });
    return application.exec();
}

}  // namespace projkit::dialogs

int main(int argc, char** argv) {
    return projkit::dialogs::Run(argc, argv);
}
