// The converter window as a window manager sees it, read back from the X server with xprop:
// a window of its own with a taskbar button (not transient for another window), a close box but
// no minimise or maximise box, and a fixed size; the Find dialog opened over it stays transient
// for it. Needs a real X server (ctest runs it under xvfb-run).
#include "dialogs/converter_dlg.h"
#include "dialogs/find_zone_dialog.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace projkit::dialogs {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr unsigned kHintsFunctions = 1u << 0;
constexpr unsigned kHintsDecorations = 1u << 1;
constexpr unsigned kFunctionAll = 1u << 0;
constexpr unsigned kFunctionMinimize = 1u << 3;
constexpr unsigned kFunctionMaximize = 1u << 4;
constexpr unsigned kFunctionClose = 1u << 5;
constexpr unsigned kDecorAll = 1u << 0;
constexpr unsigned kDecorMinimize = 1u << 5;
constexpr unsigned kDecorMaximize = 1u << 6;

// What xprop says of one property of the window, one line per value line.
QString Property(const QWidget& window, const char* name) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("-notype"), QString::fromLatin1(name)});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0) {
        ADD_FAILURE() << "xprop failed: " << xprop.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

QSize SizeHint(const QString& normalHints, const char* which) {
    const QRegularExpression pattern(QStringLiteral("program specified %1 size: (\\d+) by (\\d+)")
                                         .arg(QString::fromLatin1(which)));
    const QRegularExpressionMatch match = pattern.match(normalHints);
    if (!match.hasMatch()) {
        return {};
    }
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

TEST(WindowManager, ConverterIsAFixedSizeWindowOfItsOwnWithOnlyACloseBox) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir settings;
    CConverterDlg converter;
    converter.SetSettingsFile(settings.filePath(QStringLiteral("projkit.ini")).toStdString());
    converter.Create();
    converter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&converter));

    // No owner: a taskbar shows a button for it.
    EXPECT_EQ(Property(converter, "WM_TRANSIENT_FOR"),
              QStringLiteral("WM_TRANSIENT_FOR:  not found."));

    const QString motif = Property(converter, "_MOTIF_WM_HINTS");
    const QStringList fields =
        motif.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_GE(fields.size(), 3) << motif.toStdString();
    const unsigned flags = fields[0].trimmed().toUInt(nullptr, 16);
    const unsigned functions = fields[1].trimmed().toUInt(nullptr, 16);
    const unsigned decorations = fields[2].trimmed().toUInt(nullptr, 16);
    ASSERT_EQ(flags & (kHintsFunctions | kHintsDecorations), kHintsFunctions | kHintsDecorations)
        << motif.toStdString();
    EXPECT_EQ(functions & (kFunctionAll | kFunctionMinimize | kFunctionMaximize), 0u)
        << motif.toStdString();
    EXPECT_NE(functions & kFunctionClose, 0u) << motif.toStdString();
    EXPECT_EQ(decorations & (kDecorAll | kDecorMinimize | kDecorMaximize), 0u)
        << motif.toStdString();

    // Fixed size: the smallest and the largest size are the window's size.
    const QString normalHints = Property(converter, "WM_NORMAL_HINTS");
    EXPECT_EQ(SizeHint(normalHints, "minimum"), converter.size()) << normalHints.toStdString();
    EXPECT_EQ(SizeHint(normalHints, "maximum"), converter.size()) << normalHints.toStdString();

    // A dialog opened over it belongs to it.
    CFindZoneDlg find(&converter);
    find.Create();
    find.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&find));
    EXPECT_EQ(Property(find, "WM_TRANSIENT_FOR"),
              QStringLiteral("WM_TRANSIENT_FOR: window id # 0x%1")
                  .arg(QString::number(converter.winId(), 16)));
}

}  // namespace
}  // namespace projkit::dialogs
