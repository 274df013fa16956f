// Renders the program's dialogs offscreen, each at its real size in the dialog font, into PNG
// files, so that a reviewer can look at them without a display:
//   dialog_screenshots <directory>  ->  converter.png, find_utm.png, about.png, convert_file.png
//                                        (as it opens) and convert_file_done.png (converted)
//   dialog_screenshots <directory> --font-points 16
//                                   ->  the same as converter-16pt.png and so on: the desktop's
//                                        font (the application font) at 16 points
//   dialog_screenshots <directory> --dark
//                                   ->  converter-dark.png and so on, in a dark palette
// The converter shows what a first start shows: it reads no settings and writes none.
#include "dialogs/about_box.h"
#include "dialogs/convert_file_dialog.h"
#include "dialogs/converter_dlg.h"
#include "dialogs/find_zone_dialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace projkit::app {

namespace {

// The file name's ending for the look asked for ("-16pt", "-dark" or none).
QString g_suffix;

// A dark palette such as dark desktop themes give: light text on dark grey.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(42, 130, 218));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    return palette;
}

bool Save(QDialog& dialog, const QDir& directory, QString name) {
    // The dialog layer's windows build their controls from their templates first.
    if (auto* templated = dynamic_cast<platform::CDialog*>(&dialog)) {
        templated->Create();
    }
    dialog.show();
    name.insert(name.lastIndexOf(QLatin1Char('.')), g_suffix);
    const QString path = directory.filePath(name);
    if (!dialog.grab().save(path, "PNG")) {
        std::fprintf(stderr, "dialog_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    dialog.hide();
    return true;
}

// Takes the look asked for after the directory (--dark, --font-points N) into the application
// and the file names' ending; false when the arguments are not a directory and such options.
bool TakeLook(const QStringList& arguments) {
    bool usage = arguments.size() < 2;
    for (qsizetype i = 2; i < arguments.size() && !usage; ++i) {
        if (arguments[i] == QStringLiteral("--dark")) {
            QApplication::setStyle(QStringLiteral("Fusion"));
            QApplication::setPalette(DarkPalette());
            g_suffix += QStringLiteral("-dark");
        } else if (arguments[i] == QStringLiteral("--font-points") && i + 1 < arguments.size()) {
            bool number = false;
            const int points = arguments[++i].toInt(&number);
            usage = !number || points <= 0;
            QFont font = QApplication::font();
            font.setPointSize(std::max(points, 1));
            QApplication::setFont(font);
            g_suffix += QStringLiteral("-%1pt").arg(points);
        } else {
            usage = true;
        }
    }
    return !usage;
}

}  // namespace

// The program itself, which main only calls.
int Run(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const bool usage = !TakeLook(QCoreApplication::arguments());
    if (usage) {
        std::fprintf(stderr, "usage: dialog_screenshots <directory> [--font-points N] [--dark]\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.exists()) {
        std::fprintf(stderr, "dialog_screenshots: no directory %s\n", argv[1]);
        return 2;
    }

    // A settings file that does not exist: first-start values, and nothing written anywhere
    // that matters.
    QTemporaryDir settings;
    dialogs::CConverterDlg converter;
    converter.SetSettingsFile(settings.filePath(QStringLiteral("projkit.ini")).toStdString());
    bool ok = Save(converter, directory, QStringLiteral("converter.png"));

    // The Find dialog as the converter opens it for its first-start coordinates.
    dialogs::CFindZoneDlg find;
    find.m_lat = 34.0f;
    find.m_long = -75.0f;
    ok = Save(find, directory, QStringLiteral("find_utm.png")) && ok;

    dialogs::CAboutBox about;
    ok = Save(about, directory, QStringLiteral("about.png")) && ok;

    // Convert file on a small table of waypoints, as it opens for a dropped file.
    QFile table(settings.filePath(QStringLiteral("waypoints.csv")));
    if (table.open(QIODevice::WriteOnly)) {
        table.write(
            "id,name,lat,lon,elevation\n"
            "1,Cape Hatteras light,35.2506,-75.5289,60\n"
            "2,Bodie Island light,35.8185,-75.5633,48\n"
            "3,Currituck Beach light,36.3766,-75.8306,50\n"
            "4,Ocracoke light,35.1090,-75.9860,23\n"
            "5,Diamond Shoals light,95.2,-75.3,0\n");
        table.close();
    }
    filejob::FormChoices opening;
    opening.input = table.fileName();
    opening.conversion.spheroid = 2;  // Clarke 1866, the window's spheroid at its first start
    opening.conversion.zone = "18S";
    dialogs::ConvertFileDialog convertFile(opening);
    ok = Save(convertFile, directory, QStringLiteral("convert_file.png")) && ok;

    // The same after Convert: the bar full and the summary, one row failed.
    convertFile.show();
    convertFile.OnConvert();
    QElapsedTimer waited;
    waited.start();
    while (convertFile.LastResult().outcome != filejob::Result::Outcome::Converted &&
           waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ok = Save(convertFile, directory, QStringLiteral("convert_file_done.png")) && ok;
    return ok ? 0 : 1;
}

}  // namespace projkit::app

int main(int argc, char** argv) {
    return projkit::app::Run(argc, argv);
}
