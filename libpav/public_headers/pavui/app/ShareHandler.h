// The share card's handler: classifies what another application shares (text, location, file or
// data), lets the user pick a contact, a group chat or an owned channel, and opens it with the text
// filled in or the file staged; the user sends. Cancelling closes the card "closed". Three seconds
// after each invocation a usage event describes it. Lives as long as the card, its Qt parent.
#ifndef PAVUI_SHAREHANDLER_H
#define PAVUI_SHAREHANDLER_H

#include "pav/Channel.h"
#include "pav/Group.h"
#include "pavui/Activity.h"
#include "pavui/chats/CardCallbacks.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <functional>

namespace iface {
class Scheduler;
}

namespace pavui {

class Activity;
class AllServices;
class ConversationPane;
class NavigationCard;

class ShareHandler : public QObject {
    Q_OBJECT
public:
    enum Type { TEXT = 1, LOCATION = 2, FILE = 3, DATA = 4 };
    Q_ENUM(Type)

    // Makes the single-shot timer of one metrics event; tests hand in manual clocks.
    using ClockFactory = std::function<QSharedPointer<iface::Scheduler>()>;
    static const int st_metricsDelayMs = 3000;

    ShareHandler(QSharedPointer<AllServices> services, QSharedPointer<CardCallbacks> callbacks, NavigationCard* card,
                 ClockFactory clocks = ClockFactory());
    ~ShareHandler() override;

    bool invoke(const wm::system::InvokeRequest& request);

    Type type() const { return m_type; }
    // The description, else the URI's text, else the data as UTF-8.
    QString sharedText() const;

public slots:
    void onGroupDiscussionSelectedForCard(QString groupUri, QVariantMap map);
    void onPAVContactSelectedForComposeCard(QString uri);
    void onPAVContactSelectedForShareCard(QString uri);
    void onPAVGroupSelectedCard(pav::Group group);
    void onPAVChannelSelectedCard(pav::Channel channel);
    void handleSheetClosed();
    void recordCclStats();

private:
    void prv_openContactPicker(bool compose);
    ConversationPane* prv_openChatWithContact(const QString& uri);
    bool prv_startFileTransfer(QPointer<ConversationPane> pane, const QString& contactUri);
    void prv_shareToGroup(const QString& groupUri, const QString& discussionUri);
    bool prv_waitForChannelList();
    void prv_shareToChannel(const QString& channelUri);
    bool prv_fileUsable() const;
    // The messaging core sends only what lies in the folders it reads (the phone's shared area,
    // its removable media, the transfer folder pav stages in), never through a symbolic link: a
    // shared file elsewhere (a group picture's share link) is staged as a copy in a folder of its
    // own in the transfer folder, under its name. The path to hand the core; the given one when
    // the copy fails.
    static QString prv_readableByTheCore(const QString& path);

    QUrl m_uri;
    QByteArray m_data;
    QString m_action;
    QString m_mimeType;
    QString m_source;
    QString m_target;
    QVariantMap m_metadata;
    Type m_type = DATA;
    QUrl m_fileUrl;
    QSharedPointer<AllServices> m_services;
    NavigationCard* m_card;
    QPointer<Activity> m_picker;
    QSharedPointer<CardCallbacks> m_callbacks;
    ClockFactory m_clocks;
    QList<QSharedPointer<iface::Scheduler>> m_metricsTimers;
};

}  // namespace pavui

#endif
