// The application object: names the program, runs its start routine, and turns F1 into the
// standard help command.
//
// A program defines one object of a class derived from CWinApp with static storage duration
// and calls its Run from main:
//
//   CConverterApp theApp;
//   int main(int argc, char** argv) { return theApp.Run(argc, argv); }
//
// The program's title is the executable's file name without its extension (ApplicationTitle);
// it is the caption of every message box.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace projkit::platform {

// The standard help command that F1 raises.
inline constexpr int ID_HELP = 0xE146;

class CWinApp : public QObject {
  public:
    // Registers this object as the application object (one at a time).
    CWinApp();
    ~CWinApp() override;

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Creates the QApplication, then runs RunInstance; returns the process exit status.
    int Run(int& argc, char** argv);

    // With a QApplication already running: installs the F1 key handling and calls
    // InitInstance; when that returns true, runs the event loop until the application quits.
    // Returns 0, or the event loop's exit code.
    int RunInstance();

    // The start routine; the base does nothing and returns false (no event loop).
    virtual bool InitInstance();

    // The standard help command: opens HelpFilePath() with the desktop's viewer, or tells the
    // user in a message box that the help file is missing.
    virtual void OnHelp();

    // The help file: the executable's name with the extension ".HLP", in its directory.
    QString HelpFilePath() const;

    // The application's main window: owner of dialogs and message boxes that name none.
    QWidget* m_pMainWnd = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool m_filterInstalled = false;
};

// The application object, or nullptr when none exists.
CWinApp* AfxGetApp();

// The application's main window, or nullptr.
QWidget* AfxGetMainWnd();

}  // namespace projkit::platform
