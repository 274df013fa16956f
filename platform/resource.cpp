/*
 * Builds icons and texts from resource paths formed with the number; a path that holds nothing
 * gives an empty result.
 */
#include "platform/resource.h"

#include <QDir>
#include <QFile>

namespace projkit::platform {

QIcon LoadIcon(int id) {
    const QDir folder(QStringLiteral(":/icons/%1").arg(id));
    QIcon icon;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        icon.addFile(folder.filePath(name));
    }
    return icon;
}

QString LoadString(int id) {
    QFile file(QStringLiteral(":/strings/%1.txt").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    // Removes one line feed at most: "a\n\n" keeps "a\n".
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

}  // namespace projkit::platform
