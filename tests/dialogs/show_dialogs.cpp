// Opens the Find UTM dialog, the About box and the Convert file dialog on the screen, for a
// person or a screenshot.
//
//   show_dialogs            runs Find (with 34, -75), About and Convert file, modally, as a user
//                           sees them
//   show_dialogs <folder>   shows each in turn, saves <folder>/find_zone.png, about_box.png and
//                           convert_file.png (the window and, under X, its frame), and closes it
#include "dialogs/about_box.h"
#include "dialogs/convert_file_dialog.h"
#include "dialogs/find_zone_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace projkit::dialogs {

namespace {

bool Capture(QDialog& dialog, const QDir& folder, const QString& name) {
    // The dialog layer's windows build their controls from their templates first.
    if (auto* templated = dynamic_cast<platform::CDialog*>(&dialog)) {
        templated->Create();
    }
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        std::fprintf(stderr, "show_dialogs: %s was never shown\n", qPrintable(name));
        return false;
    }
    QPixmap image = dialog.grab();
    // Under a real X server the screen holds the frame as the window manager drew it too.
    if (QScreen* screen = dialog.screen();
        screen != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QRect frame = dialog.frameGeometry();
        image = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = image.save(path);
    std::printf("%s %s (%dx%d client)\n", saved ? "saved" : "could not save", qPrintable(path),
                dialog.width(), dialog.height());
    dialog.done(QDialog::Rejected);
    return saved;
}

// Convert file as a dropped table of waypoints opens it.
filejob::FormChoices Waypoints(const QTemporaryDir& folder) {
    QFile table(folder.filePath(QStringLiteral("waypoints.csv")));
    if (table.open(QIODevice::WriteOnly)) {
        table.write(
            "id,name,lat,lon\n1,Cape Hatteras light,35.2506,-75.5289\n"
            "2,Bodie Island light,35.8185,-75.5633\n");
    }
    filejob::FormChoices opening;
    opening.input = table.fileName();
    opening.conversion.spheroid = 2;  // Clarke 1866, the window's spheroid at its first start
    opening.conversion.zone = "18S";
    return opening;
}

}  // namespace

// The program itself, which main only calls.
int Run(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        CFindZoneDlg find;
        find.m_lat = 34.0f;
        find.m_long = -75.0f;
        find.DoModal();
        CAboutBox about;
        about.DoModal();
        const QTemporaryDir tables;
        ConvertFileDialog convertFile(Waypoints(tables));
        convertFile.exec();
        return 0;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "show_dialogs: cannot create %s\n", argv[1]);
        return 1;
    }
    CFindZoneDlg find;
    find.m_lat = 34.0f;
    find.m_long = -75.0f;
    CAboutBox about;
    const bool findSaved = Capture(find, folder, QStringLiteral("find_zone"));
    const bool aboutSaved = Capture(about, folder, QStringLiteral("about_box"));
    const QTemporaryDir tables;
    ConvertFileDialog convertFile(Waypoints(tables));
    const bool convertSaved = Capture(convertFile, folder, QStringLiteral("convert_file"));
    return findSaved && aboutSaved && convertSaved ? 0 : 1;
}

}  // namespace projkit::dialogs

int main(int argc, char** argv) {
    return projkit::dialogs::Run(argc, argv);
}
