#include "pavui/chats/ConversationAttachmentFiles.h"

#include "pav/FileSystemManager.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/chats/vcardReduction.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStringList>

#include <limits>

namespace pavui {

namespace {

const QFileDevice::Permissions st_ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Folders tried for appointments made within the same millisecond.
const int st_maxFolderAttempts = 100;

QString prv_join(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// Whether the path names a file directly inside the folder.
bool prv_isInFolder(const QString& path, const QString& folder) {
    const QString parent = QFileInfo(path).absoluteDir().canonicalPath();
    return !parent.isEmpty() && parent == QDir(folder).canonicalPath();
}

// Replaces the file with the bytes only when they are all written.
bool prv_writeWhole(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

QString ConversationAttachmentFiles::transferFolder(const QString& conversationUri) {
    return pav::FileSystemManager::sharedTransferDirectory(conversationUri);
}

qint64 ConversationAttachmentFiles::sizeLimit(const QString& path) {
    return FileTransferUtil::fileType(path) == FileTransferUtil::Picture ? st_pictureLimit : st_fileLimit;
}

QString ConversationAttachmentFiles::appointmentFileName(const QString& vCalendar) {
    static const QLatin1String st_summary("SUMMARY:");
    for (const QString& line : vCalendar.split(QLatin1Char('\n'))) {
        if (!line.startsWith(st_summary)) continue;
        if (line.size() == st_summary.size()) break;
        return FileTransferUtil::sanitizeFileName(line.mid(st_summary.size()).trimmed() + QLatin1String(".vcs"));
    }
    return QStringLiteral("Appointment.vcs");
}

QString ConversationAttachmentFiles::writeAppointment(const QString& folder, const QString& vCalendar,
                                                      const QDateTime& now) {
    if (folder.isEmpty() || vCalendar.isEmpty()) return QString();
    const QString stamp = now.toString(Qt::ISODateWithMs).replace(QLatin1Char(':'), QLatin1Char('.'));
    const QString name = appointmentFileName(vCalendar);
    for (int attempt = 0; attempt < st_maxFolderAttempts; ++attempt) {
        const QString target =
            prv_join(folder, attempt == 0 ? stamp : stamp + QLatin1Char('-') + QString::number(attempt));
        if (QFileInfo::exists(target)) continue;
        // The folder is removed again when the file is not written whole.
        if (!pav::FileSystemManager::writeFileInNewDirectory(target, name, vCalendar.toUtf8(), st_ownerOnly))
            return QString();
        return prv_join(target, name);
    }
    return QString();
}

QString ConversationAttachmentFiles::writeContactCard(const QString& folder, const QString& displayName,
                                                      const QByteArray& vCard) {
    if (folder.isEmpty() || vCard.isEmpty()) return QString();
    const QString path = prv_join(folder, FileTransferUtil::sanitizeFileName(displayName + QLatin1String(".vcf")));
    return prv_writeWhole(path, vCard) ? path : QString();
}

QByteArray ConversationAttachmentFiles::fitVcard(const QByteArray& vCard, int maxVcardSizeKiB,
                                                 const QString& conversationUri) {
    const qint64 limit = qint64(maxVcardSizeKiB) * 1024;
    QByteArray data = vCard;
    if (data.size() > limit) {
        data =
            vcardWithPhotoWithin(data, int(qBound<qint64>(0, limit, std::numeric_limits<int>::max())), conversationUri);
        if (data.size() > limit) data = vcardWithoutPhoto(data);
    }
    if (limit == st_shortEncodingLimit) data = vcardWithShortPhotoEncoding(data);
    return data;
}

QString ConversationAttachmentFiles::prepareVcardFile(const QString& path, const QString& folder, const Fit& fit) {
    QFile source(path);
    if (folder.isEmpty() || !source.open(QIODevice::ReadOnly)) return path;
    const QByteArray fitted = fit ? fit(source.readAll()) : source.readAll();
    source.close();
    const QString name = FileTransferUtil::sanitizeFileName(pav::FileSystemManager::lastPathComponent(path));
    const QString target = prv_join(folder, name);
    // The copy replaces a card of that name in the folder only once it is whole.
    if (!prv_writeWhole(target, fitted)) return path;
    // A card picked in the folder itself is replaced by its copy; one from elsewhere stays.
    if (prv_isInFolder(path, folder) && QFileInfo(path).canonicalFilePath() != QFileInfo(target).canonicalFilePath())
        QFile::remove(path);
    return target;
}

}  // namespace pavui
