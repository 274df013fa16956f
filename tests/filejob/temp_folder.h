// A test's own folder, removed after it: files written there, read back and listed.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace projkit::testing_support {

class TempFolder {
  public:
    // The folder itself, and a name in it.
    QString Folder() const { return dir_.path(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Writes a file in the folder and gives its path.
    QString Write(const QString& name, const QByteArray& content) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // A file's bytes, or "(none)" where it cannot be read.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // Every file in the folder, hidden ones included: what a stop or a failure may leave.
    QStringList Files() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace projkit::testing_support
