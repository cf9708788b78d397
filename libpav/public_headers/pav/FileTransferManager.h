// The user's file and picture transfers: the core's lists "fileTransfer" and "picture" mirrored while
// someone holds them, lookups by id, and the transfer requests on the core's pipe. A larger picture
// the user let go that this phone's storage stopped waits, though its record can't say so while the
// store fails: the core's refusal is kept for it until the record changes. UI thread only.
#ifndef PAV_FILETRANSFERMANAGER_H
#define PAV_FILETRANSFERMANAGER_H

#include "iface/LazyInstance.h"
#include "iface/WritableMap.h"
#include "pav/FileTransfer.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/PictureTransfer.h"
#include "pav/Requests.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pav {

class JsonWriter;

class FileTransferManager {
public:
    using FileTransferList = LiveList<FileTransfer, QString>;
    using PictureTransferList = LiveList<PictureTransfer, QString>;

    explicit FileTransferManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~FileTransferManager();
    FileTransferManager(const FileTransferManager&) = delete;
    FileTransferManager& operator=(const FileTransferManager&) = delete;

    // The list while a handle keeps it; else a new one that asks for the whole list.
    QExplicitlySharedDataPointer<iface::ObservableListImpl<FileTransfer>> fileTransfers();
    QExplicitlySharedDataPointer<iface::ObservableListImpl<PictureTransfer>> pictureTransfers();
    // The listed transfer of the id; else a default record. An empty id asks for nothing.
    FileTransfer fileTransfer(const QString& id);
    PictureTransfer pictureTransfer(const QString& id);
    // 2 while the list is still on its way, then 0 for a transfer it holds and 1 for one it does not.
    int fileTransferPresence(const QString& id);
    int pictureTransferPresence(const QString& id);

    // Requests to the core; the lists change with its answers.
    void sendFileTransfer(const QString& path, const QStringList& to, const QString& description);
    void acceptFileTransfer(const QString& id, const QString& path);
    void cancelFileTransfer(const QString& id);
    void clearFileTransfer(const QString& id);
    void clearAllFileTransfers();
    void acceptPicture(const QString& id);
    void cancelPicture(const QString& id);
    void deletePicture(const QString& id);
    void requestHigherQualityPicture(const QString& id);
    void acceptHigherQualityPicture(const QString& id);
    // Tracked: why the larger picture of the id waits ("StorageFull", "StorageError") while its
    // record is as it was when the core refused to send it; empty when it does not.
    QString storageWait(const QString& id);

    FileTransferList::Handle createFileTransferList();
    PictureTransferList::Handle createPictureTransferList();

private:
    // The request with only "id".
    void prv_sendId(const QSharedPointer<JsonWriter>& message, const QString& id) const;

    void prv_refused(const QString& request, const QString& error);

    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::LazyInstance<FileTransferList> m_fileTransfers;
    iface::LazyInstance<PictureTransferList> m_pictureTransfers;
    QObject m_pipeReceiver;
    // The larger pictures let go that may not have gone yet.
    QStringList m_letGo;
    iface::WritableMap<QString, QString>::Handle m_storageWaits;
    // Each waiting picture's record as it was refused.
    QHash<QString, PictureTransfer> m_refusedRecords;
};

}  // namespace pav

#endif
