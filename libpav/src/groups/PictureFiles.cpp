#include "pavui/groups/PictureFiles.h"

#include "pavui/ImageRotator.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace pavui {

namespace {

const char* const st_appFolder = "WintermossPav";

QString prv_sanitized(QString text) {
    static const QRegularExpression st_unsafe(QStringLiteral(R"([\\|/:<>*?"])"));
    return text.replace(st_unsafe, QStringLiteral("_"));
}

}  // namespace

QString PictureFiles::pictureFile(const pav::GroupPicture& picture) {
    return QFile::exists(picture.picturePathFullsize()) ? picture.picturePathFullsize()
                                                        : picture.picturePathThumbnail();
}

QString PictureFiles::nameFromCaption(const QString& caption) { return prv_sanitized(caption).left(st_nameLength); }

QString PictureFiles::fileName(const pav::GroupPicture& picture) {
    const QString name = nameFromCaption(picture.caption());
    if (!name.trimmed().isEmpty()) return name;
    return QDateTime::fromMSecsSinceEpoch(picture.timestamp().toLongLong()).toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString PictureFiles::groupFolderName(const QString& groupName) {
    QString name = prv_sanitized(groupName);
    static const QRegularExpression st_dotsOnly(QStringLiteral(R"(^\.+$)"));
    if (st_dotsOnly.match(name).hasMatch()) name.fill(QLatin1Char('_'));
    return name;
}

QString PictureFiles::extension(const QString& path) {
    const QString name = path.section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot);
}

QString PictureFiles::saveFolder(const QString& groupName, bool* onMediaCard) {
    const bool mediaCard = wm::device::SdCardInfo().state() == wm::device::SdCardState::Mounted;
    if (onMediaCard) *onMediaCard = mediaCard;
    const QString photos = mediaCard ? QStringLiteral("removable/sdcard/photos/") : QStringLiteral("shared/photos/");
    return ImageRotator::accountsRoot() + photos + QLatin1String(st_appFolder) + QDir::separator() +
           groupFolderName(groupName);
}

QString PictureFiles::save(const pav::GroupPicture& picture, const QString& groupName, bool* onMediaCard) {
    const QString source = pictureFile(picture);
    const QString folder = saveFolder(groupName, onMediaCard);
    if (source.isEmpty() || !QFile::exists(source) || !QDir().mkpath(folder)) return QString();
    const QString name = fileName(picture);
    const QString extension = PictureFiles::extension(source);
    QString target = folder + QDir::separator() + name + extension;
    for (int n = 2; QFile::exists(target); ++n)
        target = folder + QDir::separator() + name + QStringLiteral("_%1").arg(n) + extension;
    return QFile::copy(source, target) ? target : QString();
}

QString PictureFiles::shareFolder() {
    const QString folder = QDir::tempPath() + QDir::separator() + QLatin1String(st_appFolder);
    QDir().mkpath(folder);
    return folder;
}

}  // namespace pavui
