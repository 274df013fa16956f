// Renders the program's three dialogs offscreen, each at its real size in the dialog font, into
// PNG files, so that a reviewer can look at them without a display:
//   dialog_screenshots <directory>  ->  converter.png, find_utm.png, about.png
// The converter shows what a first start shows: it reads no settings and writes none.
#include "dialogs/about_box.h"
#include "dialogs/converter_dlg.h"
#include "dialogs/find_zone_dialog.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

bool Save(platform::CDialog& dialog, const QDir& directory, const QString& name) {
    dialog.Create();
    dialog.show();
    const QString path = directory.filePath(name);
    if (!dialog.grab().save(path, "PNG")) {
        std::fprintf(stderr, "dialog_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    dialog.hide();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_screenshots <directory>\n");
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
    CConverterDlg converter;
    converter.SetSettingsFile(settings.filePath(QStringLiteral("projkit.ini")).toStdString());
    bool ok = Save(converter, directory, QStringLiteral("converter.png"));

    // The Find dialog as the converter opens it for its first-start coordinates.
    CFindZoneDlg find;
    find.m_lat = 34.0f;
    find.m_long = -75.0f;
    ok = Save(find, directory, QStringLiteral("find_utm.png")) && ok;

    CAboutBox about;
    ok = Save(about, directory, QStringLiteral("about.png")) && ok;
    return ok ? 0 : 1;
}
