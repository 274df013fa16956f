#include "link/opener.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace weblink {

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
      m_environment(QProcessEnvironment::systemEnvironment()),
      m_limit(std::chrono::seconds(10)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Still running: it has the address. It stays a child of this object, reaped when it
        // ends.
        m_running = nullptr;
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
    m_done = done ? std::move(done) : [](OpenCode) {};
    m_address = address;
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')) || address.contains(QChar(0))) {
        Deliver(FileNotFound);
        return true;
    }
    const QString program = Locate(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        OpenerEnded(NoAssociation);
        return true;
    }
    auto* process = new QProcess(this);
    m_running = process;
    process->setProgram(program);
    process->setArguments({address});
    process->setProcessEnvironment(m_environment);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, this,
            [this, process](int status, QProcess::ExitStatus how) {
                process->deleteLater();
                if (process == m_running) {
                    OpenerEnded(how == QProcess::NormalExit ? FromExitStatus(status)
                                                            : AssociationIncomplete);
                }
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == m_running) {
            process->deleteLater();
            OpenerEnded(StartFailure(process->program()));
        }
    });
    m_timer.start(m_limit);
    process->start();
    return true;
}

QString Opener::Locate(const QString& name) const {
    if (name.contains(QLatin1Char('/'))) {
        return name;
    }
    const QStringList folders =
        m_environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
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

void Opener::OpenerEnded(OpenCode code) {
    m_timer.stop();
    m_running = nullptr;
    Deliver(StartBrowser(code));
}

OpenCode Opener::StartBrowser(OpenCode code) const {
    if (code == Opened) {
        return code;
    }
    QList<QStringList> commands;
    for (const QString& command : m_environment.value(QStringLiteral("BROWSER"))
                                      .split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        commands << command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // Debian's alternatives count only where they are installed.
    for (const QString& name :
         {QStringLiteral("x-www-browser"), QStringLiteral("sensible-browser")}) {
        if (!Locate(name).isEmpty()) {
            commands << QStringList{name};
        }
    }
    for (QStringList arguments : commands) {
        if (arguments.isEmpty()) {
            continue;
        }
        QProcess browser;
        browser.setProgram(Locate(arguments.takeFirst()));
        if (browser.program().isEmpty()) {
            code = FileNotFound;  // named by the user, not installed
            continue;
        }
        bool placed = false;
        for (QString& argument : arguments) {
            if (argument.contains(QLatin1String("%s"))) {
                argument.replace(QLatin1String("%s"), m_address);
                placed = true;
            }
        }
        if (!placed) {
            arguments << m_address;
        }
        browser.setArguments(arguments);
        browser.setProcessEnvironment(m_environment);
        browser.setStandardInputFile(QProcess::nullDevice());
        if (browser.startDetached()) {
            return Opened;
        }
        code = StartFailure(browser.program());
    }
    return code;
}

void Opener::Deliver(OpenCode code) {
    // From the event loop, and after this object is done with the opening: the receiver may
    // open the next address, or run a modal message box, from inside done.
    QTimer::singleShot(0, this, [this, code] {
        const Done done = std::exchange(m_done, nullptr);
        done(code);
    });
}

}  // namespace weblink
