#pragma once
// A symbolic link planted at a file's path, leading to a file of its own with known contents: what a
// writer must replace rather than follow. `followed()` tells whether the file it leads to was changed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testSupport {

class PlantedLink {
public:
    // Plants the link at `path` (making its folder), leading to `victim`, which holds `contents`.
    PlantedLink(const QString& path, const QString& victim, const QByteArray& contents)
        : victim(victim), contents(contents) {
        QFile file(victim);
        planted = file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
        file.close();
        planted = planted && QDir().mkpath(QFileInfo(path).absolutePath()) && QFile::link(victim, path);
    }

    bool isPlanted() const { return planted; }
    bool followed() const {
        QFile file(victim);
        return !file.open(QIODevice::ReadOnly) || file.readAll() != contents;
    }

private:
    QString victim;
    QByteArray contents;
    bool planted = false;
};

}  // namespace testSupport
