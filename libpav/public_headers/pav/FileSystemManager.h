// The UI's staging folders and file helpers: temporary files from a file or from bytes, a file in a
// fresh folder, a copy with permissions and the removal of a folder tree. UI thread only.
#ifndef PAV_FILESYSTEMMANAGER_H
#define PAV_FILESYSTEMMANAGER_H

#include <QtCore/QByteArray>
#include <QtCore/QFileDevice>
#include <QtCore/QObject>
#include <QtCore/QString>

class QTemporaryFile;

namespace pav {

class FileSystemManager : public QObject {
    Q_OBJECT
public:
    FileSystemManager() = default;

    // The device's shared area, "/accounts/1000/shared" below the sysroot ($ZEL_SYSROOT as it is when
    // asked) unless set otherwise; an empty root sets it back.
    static QString sharedRoot();
    static void setSharedRoot(const QString& root);

    // HOME/tmp/transfer, made when missing.
    static QString transferDirectory();
    // <shared area>/misc/tmp/transfer/<last component of name>, made when missing; "" (and nothing
    // made) when that component is empty, "." or "..".
    static QString sharedTransferDirectory(const QString& name);
    // A temporary file holding the source's bytes and permissions; null when it cannot be made whole.
    static QTemporaryFile* createTemporaryCopy(const QString& sourcePath, const QString& suffix, const QString& prefix,
                                               const QString& directory, QObject* parent);
    static QTemporaryFile* writeTemporaryFile(const QByteArray& data, const QString& suffix, const QString& prefix,
                                              const QString& directory, QObject* parent);
    static QTemporaryFile* createTemporaryFile(QObject* parent, const QString& suffix, const QString& prefix,
                                               const QString& directory, QFileDevice::Permissions permissions);
    // Makes the folder and writes the file in it; false, with the folder removed again, when the file
    // is not written whole. False, touching nothing, when the folder exists.
    static bool writeFileInNewDirectory(const QString& directoryPath, const QString& fileName, const QByteArray& data,
                                        QFileDevice::Permissions permissions);
    // Replaces the destination only with a complete copy carrying the permissions.
    static bool copyFile(const QString& sourcePath, const QString& destinationPath,
                         QFileDevice::Permissions permissions);
    // Removes the folder and everything in it, links as links; never its parents.
    bool removeDirectory(const QString& path);
    // The text after the last "/".
    static QString lastPathComponent(const QString& path);

private:
    static QString st_sharedRoot;
};

}  // namespace pav

#endif
