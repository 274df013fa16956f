#include "link/opener.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace projkit::link {

namespace {

using enum OpenCode;

const struct {
    OpenCode code;
    const char* text;
} kTexts[] = {
    {FileNotFound, "The specified file was not found."},
    {PathNotFound, "The specified path was not found."},
    {AccessDenied, "The operating system denied\naccess to the specified file."},
    {BadExecutable, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {AssociationIncomplete, "The filename association is\nincomplete or invalid."},
    {NoAssociation, "There is no application associated\nwith the given filename extension."},
};

// xdg-open's exit status: 1 a bad command line, 2 no such file, 3 no tool to open it with,
// 4 the tool failed.
OpenCode FromExitStatus(int status) {
    switch (status) {
        case 0:
            return Opened;
        case 1:
        case 2:
            return FileNotFound;
        case 3:
            return NoAssociation;
        default:
            return AssociationIncomplete;
    }
}

// QProcess tells only that a program could not be started; its file tells why.
OpenCode StartFailure(const QString& program) {
    const QFileInfo file(program);
    if (!file.exists()) {
        // The nearest part of the path that exists: a file there means a path through a file.
        QFileInfo part(file.absolutePath());
        while (!part.exists()) {
            part.setFile(part.absolutePath());
        }
        return part.isDir() ? FileNotFound : PathNotFound;
    }
    return file.isDir() || !file.isExecutable() ? AccessDenied : BadExecutable;
}

}  // namespace

QString OpenErrorText(OpenCode code) {
    for (const auto& entry : kTexts) {
        if (entry.code == code) {
            return QString::fromLatin1(entry.text);
        }
    }
    return QStringLiteral("Unknown Error (%1) occurred.").arg(static_cast<int>(code));
}

QString OpenErrorMessage(OpenCode code) {
    return QStringLiteral("Unable to open hyperlink:\n\n") + OpenErrorText(code);
}

Opener::Opener(QObject* parent)
    : QObject(parent),
      environment_(QProcessEnvironment::systemEnvironment()),
      limit_(std::chrono::seconds(10)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Still running: it has the address. xdg-open stays a child of this object, reaped when
        // it ends or stopped with this object. A browser is the user's window now: it is let go,
        // so that it outlives this object and the program, and is reaped if it ends before.
        if (running_ != nullptr && !runningIsOpener_) {
            running_->setParent(nullptr);
            connect(running_, &QProcess::finished, running_, &QObject::deleteLater);
        }
        running_ = nullptr;
        commands_.clear();
        Deliver(Opened);
    });
}

Opener::~Opener() {
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished();
    }
}

bool Opener::Open(const QString& address, Done done) {
    if (IsPending()) {
        return false;
    }
    done_ = done ? std::move(done) : [](OpenCode) {};
    address_ = address;
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')) || address.contains(QChar(0))) {
        Deliver(FileNotFound);
        return true;
    }
    commands_ = Commands();
    code_ = NoAssociation;  // no xdg-open and no browser: nothing opens such addresses
    StartNext();
    return true;
}

QList<Opener::Command> Opener::Commands() const {
    QList<Command> commands;
    const QString opener = Locate(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        commands << Command{opener, {address_}, true};
    }
    for (const QString& text : environment_.value(QStringLiteral("BROWSER"))
                                   .split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        QStringList arguments = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (arguments.isEmpty()) {
            continue;
        }
        const QString program = arguments.takeFirst();
        bool placed = false;
        for (QString& argument : arguments) {
            if (argument.contains(QLatin1String("%s"))) {
                argument.replace(QLatin1String("%s"), address_);
                placed = true;
            }
        }
        if (!placed) {
            arguments << address_;
        }
        commands << Command{program, arguments, false};
    }
    // Debian's alternatives count only where they are installed.
    for (const QString& name :
         {QStringLiteral("x-www-browser"), QStringLiteral("sensible-browser")}) {
        if (!Locate(name).isEmpty()) {
            commands << Command{name, {address_}, false};
        }
    }
    return commands;
}

void Opener::StartNext() {
    while (!commands_.isEmpty()) {
        const Command command = commands_.takeFirst();
        const QString program = Locate(command.program);
        if (program.isEmpty()) {
            code_ = FileNotFound;  // named by the user, not installed
            continue;
        }
        Start(program, command.arguments, command.isOpener);
        return;
    }
    Deliver(code_);
}

void Opener::Start(const QString& program, const QStringList& arguments, bool isOpener) {
    auto* process = new QProcess(this);
    running_ = process;
    runningIsOpener_ = isOpener;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessEnvironment(environment_);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, this,
            [this, process, isOpener](int status, QProcess::ExitStatus how) {
                process->deleteLater();
                if (process != running_) {
                    return;
                }
                if (how != QProcess::NormalExit) {
                    Ended(AssociationIncomplete);
                } else if (isOpener) {
                    Ended(FromExitStatus(status));
                } else {
                    // A browser that ends at once with a failure has not shown the address.
                    Ended(status == 0 ? Opened : AssociationIncomplete);
                }
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == running_) {
            process->deleteLater();
            Ended(StartFailure(process->program()));
        }
    });
    timer_.start(limit_);
    process->start();
}

void Opener::Ended(OpenCode code) {
    timer_.stop();
    running_ = nullptr;
    if (code == Opened) {
        commands_.clear();
        Deliver(Opened);
        return;
    }
    code_ = code;
    StartNext();
}

QString Opener::Locate(const QString& name) const {
    if (name.contains(QLatin1Char('/'))) {
        return name;
    }
    const QStringList folders =
        environment_.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (folders.isEmpty()) {
        return {};  // findExecutable would search this process's PATH instead
    }
    const QString program = QStandardPaths::findExecutable(name, folders);
    if (!program.isEmpty()) {
        return program;
    }
    // A file that cannot be executed is still the program meant: its start fails and says why.
    for (const QString& folder : folders) {
        if (QFileInfo(folder + QLatin1Char('/') + name).isFile()) {
            return folder + QLatin1Char('/') + name;
        }
    }
    return {};
}

void Opener::Deliver(OpenCode code) {
    // From the event loop, and after this object is done with the opening: the receiver may
    // open the next address, or run a modal message box, from inside done.
    QTimer::singleShot(0, this, [this, code] {
        const Done done = std::exchange(done_, nullptr);
        done(code);
    });
}

}  // namespace projkit::link
