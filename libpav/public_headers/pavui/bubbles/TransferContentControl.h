// Base of the typed file transfer contents (voice note, appointment, contact card): follows the
// transfer record of the row's message through the file transfer manager's live list, draws what
// the three share (header, background, sender, the sender's picture, time) and keeps the record last shown.
#ifndef PAVUI_TRANSFERCONTENTCONTROL_H
#define PAVUI_TRANSFERCONTENTCONTROL_H

#include "pav/FileTransfer.h"
#include "pavui/bubbles/MonitoredBubbleListControl.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

namespace pavui {

class TransferContentControl : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    TransferContentControl(QSharedPointer<AllServices> services, const QString& documentName);

    // The record shown by the last update; a default one before.
    pav::FileTransfer fileTransfer() const { return m_fileTransfer; }

protected:
    template <class T>
    T* pro_find(const char* name) const {
        return findChild<T*>(QLatin1String(name));
    }
    // The record of the row's message; a default one for an empty or unknown id.
    pav::FileTransfer pro_lookUp() const;
    // "isIncoming", header, background, the sender's picture, "contact" and "timestamp" (time in the
    // given format kind).
    void pro_drawCommon(int timeFormat);
    void pro_setProperty(const char* name, const QVariant& value);
    void pro_store(const pav::FileTransfer& record) { m_fileTransfer = record; }
    // "{"clearSystemNotifications":null}" on the core's pipe.
    void pro_clearSystemNotifications() const;
    static QString pro_size(int bytes);
    // current "/" total.
    static QString pro_progress(const pav::FileTransfer& record);
    // The text after the last "/" of the path (empty for a path ending in "/").
    static QString pro_lastPart(const QString& path);

private:
    pav::FileTransfer m_fileTransfer;
    QPointer<wm::rillwork::ImageView> m_avatar;
};

}  // namespace pavui

#endif
