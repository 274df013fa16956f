// The floor of the window's start-up time: a bare QDialog, run modally as the converter window
// is, with the same start-up trace (dialogs/startup_trace.h). scripts/bench-startup times it
// beside projkit: what a Qt Widgets dialog costs on this machine before any of projkit's work.
//
//   projkit-startup-floor           the bare dialog, which draws no text at all
//   projkit-startup-floor --label   the same with one line of text, which brings in what any
//                                   text costs: the font database and the glyphs
#include "dialogs/startup_trace.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("floor"));
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("For more goodies, please visit us at"), &dialog);
        label->move(10, 10);
    }
    const projkit::dialogs::StartupTrace trace(&dialog);
    dialog.exec();
    return 0;
}
