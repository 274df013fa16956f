// The floor of the window's start-up time: a bare QDialog, run modally as the converter window
// is, with the same start-up trace (dialogs/startup_trace.h). scripts/bench-startup times it
// beside projkit: what a Qt Widgets dialog costs on this machine before any of projkit's work.
#include "dialogs/startup_trace.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("floor"));
    const StartupTrace trace(&dialog);
    dialog.exec();
    return 0;
}
