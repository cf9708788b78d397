// The setup, credential and avatar requests of the globals manager, and the setup error text.
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

namespace pav {

namespace {

QString migrationMessage() { return QObject::tr("I made the switch to Wintermoss 10"); }

const QString st_jpeg = QStringLiteral("image/jpeg");

// The core reads the copy as another user.
const QFileDevice::Permissions st_readable = QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

}  // namespace

void GlobalsManager::prv_setupError(const iface::JsonReaderAttribute& message) {
    const iface::JsonReaderNode value = message.toNode();
    QString error;
    iface::JsonReaderAttribute(value, "error").read(error);
    if (!error.isEmpty()) m_setupError->set(error);
}

void GlobalsManager::clearSetupError() { m_setupError->set(QString()); }

void GlobalsManager::setupSkip() { m_requests.send(Requests::make("setupSkip", JsonWriter::Null)); }

void GlobalsManager::setupRestoreFromFile(const QString& path) {
    m_requests.send("setupRestoreFromFile", {{"filename", path}, {"migrationMessage", migrationMessage()}});
}

void GlobalsManager::setupRestoreFromEmail(const QString& address, const QString& subject, const QString& body) {
    m_requests.send(
        "setupRestoreFromEmail",
        {{"address", address}, {"subject", subject}, {"body", body}, {"migrationMessage", migrationMessage()}});
}

void GlobalsManager::setupDeviceSwitch() {
    m_requests.send("setupDeviceSwitch", {{"migrationMessage", migrationMessage()}});
}

void GlobalsManager::sendWmidCredentials(const QString& token, const QString& tokenSecret, const QString& ecoId) {
    m_requests.send("wmidCredentials", {{"token", token}, {"ecoId", ecoId}, {"tokenSecret", tokenSecret}});
}

void GlobalsManager::requestChangeAvatar(const QString& path) {
    if (path.isEmpty()) {
        m_requests.send("requestChangeAvatar", {{"file", path}, {"type", st_jpeg}});
        return;
    }
    const QFileInfo source(path);
    QSharedPointer<QTemporaryFile> copy(FileSystemManager::createTemporaryCopy(
        path, source.suffix(), QStringLiteral("tmpFile_XXXXXX."), FileSystemManager::transferDirectory(), nullptr));
    if (!copy) {
        PAV_LOG(2) << "requestChangeAvatar: no copy of" << source.fileName() << "could be made; nothing sent";
        return;
    }
    m_avatarCopy = copy;
    m_avatarCopy->setPermissions(m_avatarCopy->permissions() | st_readable);
    m_requests.send("requestChangeAvatar", {{"file", m_avatarCopy->fileName()}, {"type", st_jpeg}});
}

void GlobalsManager::clearAvatar() { requestChangeAvatar(QString()); }

QString GlobalsManager::avatarCopyPath() const { return m_avatarCopy ? m_avatarCopy->fileName() : QString(); }

}  // namespace pav
