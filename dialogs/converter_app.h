// CConverterApp, the program's application object: runs the converter window as the main and
// only window and lets the program end when it closes, whichever way it is closed.
//
// The program defines exactly one, with static storage duration:
//
//   CConverterApp theApp;
//   int main(int argc, char** argv) { return theApp.Run(argc, argv); }
//
// F1 opens the program's help page, an HTML file named like the program ("projkit.html"), in the
// user's web browser; when the page is missing, or no browser takes it, a message box says which
// file it was. The page is looked for beside the program first (a build tree, a portable copy),
// then in the installed documentation folder, ../share/doc/projkit/ from the program's folder.
// F1 returns at once: the browser's answer comes later (link/opener.h), and an F1 while the
// page is still being opened starts nothing more.
#pragma once

#include "link/opener.h"
#include "platform/application.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace projkit::dialogs {

class CConverterApp : public platform::CWinApp {
  public:
    CConverterApp();
    ~CConverterApp() override;

    // Runs the converter window until it closes, with the Convert file dialog open on the
    // StartFile of the program's arguments when there is one; returns false, so the program
    // then ends.
    bool InitInstance() override;

    // The F1 help: the help page through the opener.
    void OnHelp() override;

    // The help page of this program (HelpPagePathFor its folder and name).
    virtual QString HelpPagePath() const;

    // What opens the help page (tests give it a fake desktop). It lives until the converter
    // window has closed, within the application's lifetime.
    link::Opener& HelpOpener();

    // The table file to open the Convert file dialog on at the start (the desktop entry's %F,
    // `projkit points.csv`): the first of the arguments (the program's name first, Qt's own
    // options already taken out) that is not an option, or any argument after "--". Empty when
    // none is given; the dialog itself says when the file cannot be read.
    static QString StartFile(const QStringList& arguments);

    // The help page "<name>.html" beside the program in programDir when it is there, else in the
    // installed documentation folder relative to programDir (which is named when neither has it).
    static QString HelpPagePathFor(const QString& programDir, const QString& name);

  private:
    std::unique_ptr<link::Opener> m_helpOpener;
};

}  // namespace projkit::dialogs
