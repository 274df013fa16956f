// CConverterApp, the program's application object: runs the converter window as the main and
// only window and lets the program end when it closes, whichever way it is closed.
//
// The program defines exactly one, with static storage duration:
//
//   CConverterApp theApp;
//   int main(int argc, char** argv) { return theApp.Run(argc, argv); }
//
// F1 opens the program's help page, an HTML file named like the program ("projkit.html") in the
// program's directory, in the user's web browser; when the page is missing, or no browser takes
// it, a message box says which file it was. F1 returns at once: the browser's answer comes
// later (link/opener.h), and an F1 while the page is still being opened starts nothing more.
#pragma once

#include "link/opener.h"
#include "platform/application.h"

#include <QString>

#include <memory>

class CConverterApp : public platform::CWinApp {
  public:
    CConverterApp();
    ~CConverterApp() override;

    // Runs the converter window until it closes; returns false, so the program then ends.
    bool InitInstance() override;

    // The F1 help: the help page through the opener.
    void OnHelp() override;

    // The help page: the program's directory, the program's name, ".html".
    virtual QString HelpPagePath() const;

    // What opens the help page (tests give it a fake desktop). It lives until the converter
    // window has closed, within the application's lifetime.
    weblink::Opener& HelpOpener();

  private:
    std::unique_ptr<weblink::Opener> m_helpOpener;
};
