#include "pavui/contacts/ContactPicturePreview.h"

#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/FileSystemManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/imageFormat.h"

#include <QtCore/QUrl>
#include <QtGui/QImage>

namespace pavui {

ContactPicturePreview::ContactPicturePreview(QSharedPointer<pav::PAVServices> services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

ContactPicturePreview::~ContactPicturePreview() { delete m_file.data(); }

void ContactPicturePreview::preview(const QString& contactUri) {
    m_services->avatarManager()->requestAvatarData(
        contactUri,
        pav::AvatarManager::AvatarDataReceiver{
            this, [this, contactUri](const QByteArray& picture) { show(contactUri, picture); }},
        0);
}

bool ContactPicturePreview::show(const QString& contactUri, const QByteArray& picture) {
    if (picture.isEmpty()) return false;
    const QString format = imageFormat(picture);
    // Only bytes that decode as a picture go to the viewer.
    if (format.isEmpty() || QImage::fromData(picture).isNull()) {
        PAV_LOG(pav::LogFilter::Warning) << "ContactPicturePreview: not a picture";
        return false;
    }
    const pav::Contact contact = m_services->contactManager()->contact(contactUri);
    QString base = contact.name();
    if (base.isEmpty()) base = contact.nickname();
    if (base.isEmpty()) base = QStringLiteral("pavContact");
    base = FileTransferUtil::sanitizeFileName(base);
    QTemporaryFile* file = pav::FileSystemManager::writeTemporaryFile(
        picture, QLatin1Char('.') + format, base + QStringLiteral("_XXXXXX"), QString(), this);
    if (!file) return false;
    file->setPermissions(file->permissions() | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    delete m_file.data();
    m_file = file;
    wm::system::InvokeRequest request;
    request.setAction(QStringLiteral("wm.action.VIEW"));
    request.setTarget(QStringLiteral("sys.pictures.card.previewer"));
    request.setUri(QUrl::fromLocalFile(file->fileName()));
    m_invokeManager.invoke(request)->deleteLater();
    return true;
}

QString ContactPicturePreview::fileName() const { return m_file ? m_file->fileName() : QString(); }

}  // namespace pavui
