#include "pav/FileTransferManager.h"

#include "iface/JsonReaderAttribute.h"
#include "iface/JsonReaderNode.h"
#include "pav/FileTransferJsonAdapter.h"
#include "pav/JsonHelpers.h"
#include "pav/JsonWriter.h"
#include "pav/PictureTransferJsonAdapter.h"

namespace pav {

FileTransferManager::FileTransferManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_fileTransfers([this] { return createFileTransferList(); }),
      m_pictureTransfers([this] { return createPictureTransferList(); }),
      m_storageWaits(iface::WritableMap<QString, QString>::create()) {
    m_multiplexer->pipe()->subscribe(&m_pipeReceiver, QStringLiteral("requestError"),
                                     [this](QObject*, const iface::JsonReaderAttribute& payload) {
                                         const iface::JsonReaderNode answer = payload.toNode();
                                         QString request, error;
                                         iface::JsonReaderAttribute(answer, "request").read(request);
                                         iface::JsonReaderAttribute(answer, "error").read(error);
                                         prv_refused(request, error);
                                     });
}

FileTransferManager::~FileTransferManager() { m_multiplexer->pipe()->unsubscribe(&m_pipeReceiver); }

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
    if (!m_letGo.contains(id)) m_letGo.append(id);
    m_storageWaits->remove(id);
    m_refusedRecords.remove(id);
    prv_sendId(Requests::make("pictureAcceptHigherQuality"), id);
}

void FileTransferManager::prv_refused(const QString& request, const QString& error) {
    if (request != QLatin1String("pictureAcceptHigherQuality")) return;
    if (error != QLatin1String("StorageFull") && error != QLatin1String("StorageError")) return;
    // The core names no picture: each let go that has not gone waits, as its record stands now.
    const QStringList letGo = m_letGo;
    m_letGo.clear();
    for (const QString& id : letGo) {
        const PictureTransfer record = pictureTransfer(id);
        if (record.status() == QLatin1String("Idle")) continue;
        m_letGo.append(id);
        m_refusedRecords.insert(id, record);
        m_storageWaits->set(id, error);
    }
}

QString FileTransferManager::storageWait(const QString& id) {
    const QString error = m_storageWaits.get(id);
    if (error.isEmpty()) return error;
    return pictureTransfer(id) == m_refusedRecords.value(id) ? error : QString();
}

}  // namespace pav
