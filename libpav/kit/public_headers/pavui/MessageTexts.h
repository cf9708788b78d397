// The one-line summaries and state texts of messages that chat lists, banners, toasts and bubbles
// show (translated in the context "QObject"). UI thread only.
#ifndef PAVUI_MESSAGETEXTS_H
#define PAVUI_MESSAGETEXTS_H

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pav {
class FileTransferManager;
class Message;
}  // namespace pav

namespace pavui {

class AllServices;

class MessageTexts {
public:
    // The text and, for most types, the state icon of a message; rows that keep the caller's icon
    // leave it as it was. Peer texts are returned as they are, never logged.
    static void messageSummary(QString& text, QUrl& icon, const QSharedPointer<AllServices>& services,
                               const pav::Message& message, const QString& contactName);
    // The same with the transfers looked up in that manager (none: empty transfer texts).
    static void messageSummary(QString& text, QUrl& icon, pav::FileTransferManager* transfers,
                               const pav::Message& message, const QString& contactName);
    static QString typingText();
    static QString pingText();
};

}  // namespace pavui

#endif
