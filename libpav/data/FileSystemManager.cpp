#include "pav/FileSystemManager.h"

#include "pav/Log.h"
#include "platform/sysroot/sysroot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <cstdio>
#include <memory>

namespace pav {

namespace {

const char* const st_copyError = "FileSystemManager::copyFile::error -> ";

QString join(const QString& directory, const QString& name) { return directory + QDir::separator() + name; }

QTemporaryFile* newTemporaryFile(const QString& suffix, const QString& prefix, const QString& directory,
                                 QObject* parent) {
    const QString folder = directory.isEmpty() ? QDir::tempPath() : directory;
    return new QTemporaryFile(join(folder, prefix + suffix), parent);
}

// Every byte of the source to the target; false at a read or write error.
bool copyBytes(QFile& source, QFileDevice& target) {
    char buffer[16384];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        if (read < 0) return false;
        if (read == 0) return true;
        if (target.write(buffer, read) != read) return false;
    }
}

void logError(const QFileDevice& file, const char* what = "") {
    PAV_LOG(2) << st_copyError << what << file.error();
    PAV_LOG(2) << st_copyError << what << file.errorString();
}

}  // namespace

QString FileSystemManager::st_sharedRoot;

// Below the phone's sysroot, as its other fixed paths, read when asked: a phone run on this machine
// keeps its notes and cards in its own sandbox, whenever its sysroot was set.
QString FileSystemManager::sharedRoot() {
    return st_sharedRoot.isEmpty() ? QString::fromStdString(zel::sysroot::path("/accounts/1000/shared"))
                                   : st_sharedRoot;
}

void FileSystemManager::setSharedRoot(const QString& root) { st_sharedRoot = root; }

QString FileSystemManager::transferDirectory() {
    const QString directory = join(QDir::homePath(), QStringLiteral("tmp/transfer"));
    if (!QDir(directory).exists()) QDir().mkpath(directory);
    return directory;
}

QString FileSystemManager::sharedTransferDirectory(const QString& name) {
    const QString last = lastPathComponent(name);
    // Only a name of its own: the base folder is every chat's.
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) return QString();
    const QString base = join(join(sharedRoot(), QStringLiteral("misc")), QStringLiteral("tmp/transfer"));
    if (!QDir(base).exists()) QDir().mkpath(base);
    const QString folder = join(base, last);
    if (!QDir(folder).exists()) QDir().mkdir(folder);
    return folder;
}

QTemporaryFile* FileSystemManager::createTemporaryCopy(const QString& sourcePath, const QString& suffix,
                                                       const QString& prefix, const QString& directory,
                                                       QObject* parent) {
    std::unique_ptr<QTemporaryFile> copy(newTemporaryFile(suffix, prefix, directory, nullptr));
    if (!copy->open()) return nullptr;
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) return nullptr;
    copy->setPermissions(source.permissions());
    if (!copyBytes(source, *copy) || !copy->flush()) return nullptr;
    copy->close();
    copy->setParent(parent);
    return copy.release();
}

QTemporaryFile* FileSystemManager::writeTemporaryFile(const QByteArray& data, const QString& suffix,
                                                      const QString& prefix, const QString& directory,
                                                      QObject* parent) {
    std::unique_ptr<QTemporaryFile> file(newTemporaryFile(suffix, prefix, directory, nullptr));
    if (!file->open() || file->write(data) != data.size() || !file->flush()) return nullptr;
    file->close();
    file->setParent(parent);
    return file.release();
}

QTemporaryFile* FileSystemManager::createTemporaryFile(QObject* parent, const QString& suffix, const QString& prefix,
                                                       const QString& directory, QFileDevice::Permissions permissions) {
    QTemporaryFile* file = newTemporaryFile(suffix, prefix, directory, parent);
    file->open();
    file->close();
    file->setPermissions(permissions);
    return file;
}

bool FileSystemManager::writeFileInNewDirectory(const QString& directoryPath, const QString& fileName,
                                                const QByteArray& data, QFileDevice::Permissions permissions) {
    QDir directory(directoryPath);
    if (directory.exists()) return false;
    if (!QDir().mkpath(directoryPath)) return false;
    QFile file(join(directory.path(), fileName));
    const bool written = file.open(QIODevice::ReadWrite) && file.write(data) == data.size() && file.flush() &&
                         file.setPermissions(permissions);
    file.close();
    if (!written) directory.removeRecursively();
    return written;
}

bool FileSystemManager::copyFile(const QString& sourcePath, const QString& destinationPath,
                                 QFileDevice::Permissions permissions) {
    QFile source(sourcePath);
    // The copy grows beside the destination and replaces it only when whole.
    QTemporaryFile copy(join(QFileInfo(destinationPath).absolutePath(), QStringLiteral(".copy.XXXXXX")));
    const bool sourceOpen = source.open(QIODevice::ReadOnly);
    const bool copyOpen = copy.open();
    if (!sourceOpen) {
        logError(source);
        if (!copyOpen) logError(copy);
        return false;
    }
    if (!copyOpen) {
        logError(copy);
        return false;
    }
    if (!copy.setPermissions(permissions)) {
        logError(copy, "couldn't set permission");
        return false;
    }
    if (!copyBytes(source, copy) || !copy.flush()) {
        logError(source.error() != QFileDevice::NoError ? static_cast<QFileDevice&>(source) : copy);
        return false;
    }
    copy.close();
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(destinationPath).constData()) !=
        0) {
        PAV_LOG(2) << st_copyError << "couldn't replace " << destinationPath;
        return false;
    }
    copy.setAutoRemove(false);
    return true;
}

bool FileSystemManager::removeDirectory(const QString& path) {
    const QFileInfo folder(path);
    // A link is never followed, not even the one asked for.
    if (folder.isSymLink() || !folder.isDir()) return false;
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? removeDirectory(entry.absoluteFilePath())
                                                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed) return false;
    }
    return QDir().rmdir(path);
}

QString FileSystemManager::lastPathComponent(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace pav
