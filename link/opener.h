// Opening an address (a web page, a file: URL, a folder) in the program the desktop chooses for
// it, without making the caller wait: Open returns at once and the outcome comes later, from the
// event loop, as an OpenCode.
//
// The desktop's opener, xdg-open, gets the address as its one argument. It is waited for until
// it ends, or until it has run for the time limit (10 s): an opener still busy then has plainly
// taken the address (a browser started in the foreground runs until it is closed), so that
// counts as opened and it is left to run. Where xdg-open is missing or fails, the system's own
// choice of browser gets the address, most specific first: each command of $BROWSER (a
// colon-separated list; "%s" in a command stands for the address, otherwise it comes last),
// then Debian's x-www-browser and sensible-browser. A browser is waited for in the same way:
// one that ends with status 0 or still runs at the time limit has the address (and is let go to
// outlive this object and the program, as the user's browser), one that fails
// (AssociationIncomplete) or cannot start hands it to the next; the last failure is the
// outcome.
//
// Every program is started from an argument vector, never through a shell, so quotes, ';',
// backticks and $(...) in an address reach the program as one argument. An address that is empty,
// begins with '-' (a program would read it as an option) or holds a NUL is given to no program
// and fails with FileNotFound.
#pragma once

#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class QProcess;

namespace projkit::link {

// How an opening ended, with the number each code is known by ("Unknown Error (n)").
enum class OpenCode {
    Opened = 42,                 // a program took the address
    FileNotFound = 2,            // no such program, or the address refused or not found
    PathNotFound = 3,            // the program's path goes through something not a folder
    AccessDenied = 5,            // the program's file cannot be executed
    BadExecutable = 11,          // the program's file is not a program that runs here
    AssociationIncomplete = 27,  // the desktop's tool for the address failed or was killed
    NoAssociation = 31,          // nothing on this desktop opens such addresses
};

// The words for a failure; "Unknown Error (<n>) occurred." for a code without words of its own.
QString OpenErrorText(OpenCode code);

// The whole message of a failed open: "Unable to open hyperlink:", an empty line, the words.
QString OpenErrorMessage(OpenCode code);

class Opener : public QObject {
  public:
    using Done = std::function<void(OpenCode)>;

    explicit Opener(QObject* parent = nullptr);
    // An opener still running is stopped and reaped here: nothing waits for it, and no zombie
    // is left behind.
    ~Opener() override;
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    // Starts opening address and returns at once; done gets the outcome from the event loop,
    // never from inside Open. One opening at a time: while one is pending, this starts nothing
    // and returns false.
    bool Open(const QString& address, Done done);
    bool IsPending() const { return static_cast<bool>(done_); }

    // How long xdg-open runs before it counts as having taken the address (10 s).
    void SetTimeLimit(std::chrono::milliseconds limit) { limit_ = limit; }
    // The environment the programs get, whose PATH and BROWSER choose them (this process's own
    // by default).
    void SetEnvironment(const QProcessEnvironment& environment) { environment_ = environment; }

  private:
    struct Command {
        QString program;
        QStringList arguments;
        bool isOpener;  // xdg-open, whose exit status tells why it failed
    };
    QString Locate(const QString& name) const;
    // The programs to try for address_, in their order.
    QList<Command> Commands() const;
    void StartNext();
    void Start(const QString& program, const QStringList& arguments, bool isOpener);
    void Ended(OpenCode code);
    void Deliver(OpenCode code);

    QProcessEnvironment environment_;
    std::chrono::milliseconds limit_;
    QTimer timer_;
    QString address_;
    QList<Command> commands_;                  // the programs still to try
    OpenCode code_ = OpenCode::NoAssociation;  // the latest failure
    QProcess* running_ = nullptr;              // the program of the pending opening
    bool runningIsOpener_ = false;             // running_ is xdg-open, not a browser
    Done done_;                                // set while an opening is pending
};

}  // namespace projkit::link
