// The setup, credential and avatar requests of the globals manager, and the setup error text.
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <initializer_list>
#include <utility>

namespace pav {

namespace {

using Members = std::initializer_list<std::pair<const char*, QString>>;

// The request with its text members in order.
QSharedPointer<JsonWriter> request(const char* name, Members members) {
    QSharedPointer<JsonWriter> message(new JsonWriter(QString::fromLatin1(name), QStringLiteral("pav")));
    for (const auto& member : members) message->addAttribute(QString::fromLatin1(member.first), member.second);
    return message;
}

QString migrationMessage() { return QObject::tr("I made the switch to Wintermoss 10"); }

const QString st_jpeg = QStringLiteral("image/jpeg");

// The core reads the copy as another user.
const QFileDevice::Permissions st_readable = QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

}  // namespace

void GlobalsManager::prv_send(const QSharedPointer<JsonWriter>& message) { sendToPipe(*m_multiplexer, message); }

void GlobalsManager::prv_setupError(const iface::JsonReaderAttribute& message) {
    const iface::JsonReaderNode value = message.toNode();
    QString error;
    iface::JsonReaderAttribute(value, "error").read(error);
    if (!error.isEmpty()) m_setupError->set(error);
}

void GlobalsManager::clearSetupError() { m_setupError->set(QString()); }

void GlobalsManager::setupSkip() {
    prv_send(QSharedPointer<JsonWriter>(
        new JsonWriter(QStringLiteral("setupSkip"), JsonWriter::Null, QStringLiteral("pav"))));
}

void GlobalsManager::setupRestoreFromFile(const QString& path) {
    prv_send(request("setupRestoreFromFile", {{"filename", path}, {"migrationMessage", migrationMessage()}}));
}

void GlobalsManager::setupRestoreFromEmail(const QString& address, const QString& subject, const QString& body) {
    prv_send(request(
        "setupRestoreFromEmail",
        {{"address", address}, {"subject", subject}, {"body", body}, {"migrationMessage", migrationMessage()}}));
}

void GlobalsManager::setupDeviceSwitch() {
    prv_send(request("setupDeviceSwitch", {{"migrationMessage", migrationMessage()}}));
}

void GlobalsManager::sendWmidCredentials(const QString& token, const QString& tokenSecret, const QString& ecoId) {
    prv_send(request("wmidCredentials", {{"token", token}, {"ecoId", ecoId}, {"tokenSecret", tokenSecret}}));
}

void GlobalsManager::requestChangeAvatar(const QString& path) {
    if (path.isEmpty()) {
        prv_send(request("requestChangeAvatar", {{"file", path}, {"type", st_jpeg}}));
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
    prv_send(request("requestChangeAvatar", {{"file", m_avatarCopy->fileName()}, {"type", st_jpeg}}));
}

void GlobalsManager::clearAvatar() { requestChangeAvatar(QString()); }

QString GlobalsManager::avatarCopyPath() const { return m_avatarCopy ? m_avatarCopy->fileName() : QString(); }

}  // namespace pav
