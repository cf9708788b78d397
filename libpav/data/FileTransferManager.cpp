#include "pav/FileTransferManager.h"

#include "pav/FileTransferJsonAdapter.h"
#include "pav/JsonHelpers.h"
#include "pav/JsonWriter.h"
#include "pav/PictureTransferJsonAdapter.h"

namespace pav {

FileTransferManager::FileTransferManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_fileTransfers([this] { return createFileTransferList(); }),
      m_pictureTransfers([this] { return createPictureTransferList(); }) {}

FileTransferManager::FileTransferList::Handle FileTransferManager::createFileTransferList() {
    return FileTransferList::create(m_multiplexer, FileTransferList::Adapter(new FileTransferJsonAdapter),
                                    QStringLiteral("fileTransfer"), QString(), true);
}

FileTransferManager::PictureTransferList::Handle FileTransferManager::createPictureTransferList() {
    return PictureTransferList::create(m_multiplexer, PictureTransferJsonAdapter::create(), QStringLiteral("picture"),
                                       QString(), true);
}

QExplicitlySharedDataPointer<iface::ObservableListImpl<FileTransfer>> FileTransferManager::fileTransfers() {
    return QExplicitlySharedDataPointer<iface::ObservableListImpl<FileTransfer>>(m_fileTransfers.get().data());
}

QExplicitlySharedDataPointer<iface::ObservableListImpl<PictureTransfer>> FileTransferManager::pictureTransfers() {
    return QExplicitlySharedDataPointer<iface::ObservableListImpl<PictureTransfer>>(m_pictureTransfers.get().data());
}

FileTransfer FileTransferManager::fileTransfer(const QString& id) {
    if (id.isEmpty()) return FileTransfer();
    return m_fileTransfers.lookup()->valueForKey(id);
}

PictureTransfer FileTransferManager::pictureTransfer(const QString& id) {
    if (id.isEmpty()) return PictureTransfer();
    return m_pictureTransfers.lookup()->valueForKey(id);
}

int FileTransferManager::fileTransferPresence(const QString& id) { return m_fileTransfers.lookup()->contains(id); }

int FileTransferManager::pictureTransferPresence(const QString& id) {
    return m_pictureTransfers.lookup()->contains(id);
}

void FileTransferManager::prv_sendId(const QSharedPointer<JsonWriter>& message, const QString& id) const {
    message->addAttribute(QStringLiteral("id"), id);
    m_requests.send(message);
}

void FileTransferManager::sendFileTransfer(const QString& path, const QStringList& to, const QString& description) {
    const QSharedPointer<JsonWriter> message = Requests::make("fileTransferSend");
    message->addAttribute(QStringLiteral("path"), path);
    writeJsonStringList(message, QStringLiteral("to"), to);
    message->addAttribute(QStringLiteral("description"), description);
    m_requests.send(message);
}

void FileTransferManager::acceptFileTransfer(const QString& id, const QString& path) {
    const QSharedPointer<JsonWriter> message = Requests::make("fileTransferAccept");
    message->addAttribute(QStringLiteral("id"), id);
    message->addAttribute(QStringLiteral("path"), path);
    m_requests.send(message);
}

void FileTransferManager::cancelFileTransfer(const QString& id) {
    prv_sendId(Requests::make("fileTransferCancel"), id);
}

void FileTransferManager::clearFileTransfer(const QString& id) { prv_sendId(Requests::make("fileTransferClear"), id); }

void FileTransferManager::clearAllFileTransfers() { m_requests.send(Requests::make("fileTransferClearAll")); }

void FileTransferManager::acceptPicture(const QString& id) { prv_sendId(Requests::make("pictureAcceptSend"), id); }

void FileTransferManager::cancelPicture(const QString& id) { prv_sendId(Requests::make("pictureCancel"), id); }

void FileTransferManager::deletePicture(const QString& id) { prv_sendId(Requests::make("pictureDelete"), id); }

void FileTransferManager::requestHigherQualityPicture(const QString& id) {
    prv_sendId(Requests::make("pictureRequestHigherQuality"), id);
}

void FileTransferManager::acceptHigherQualityPicture(const QString& id) {
    prv_sendId(Requests::make("pictureAcceptHigherQuality"), id);
}

}  // namespace pav
