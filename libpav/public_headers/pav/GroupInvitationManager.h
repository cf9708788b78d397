// The invitations to groups that the user received and sent (the groups service's lists
// "groupInvitation" and "groupInvitationSent"), the invitation requests, and the service's answer
// to an invitation by barcode. Requests carry security answers and barcode hashes: nothing here
// logs them. UI thread only.
#ifndef PAV_GROUPINVITATIONMANAGER_H
#define PAV_GROUPINVITATIONMANAGER_H

#include "pav/InvitationProperties.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/PendingGroupInvitation.h"
#include "pav/Requests.h"
#include "pav/SentPendingGroupInvitation.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class GroupInvitationManager : public QObject {
    Q_OBJECT
public:
    using ReceivedList = LiveList<PendingGroupInvitation, QString>;
    using SentList = LiveList<SentPendingGroupInvitation, QString>;

    // What the e-mail invitation names: the application and the host it is downloaded from.
    struct EmailSettings {
        QString productName;
        QString downloadHost;
    };

    // Asks for both lists at once.
    explicit GroupInvitationManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~GroupInvitationManager() override;

    ReceivedList::Handle receivedInvitations() const { return m_received; }
    SentList::Handle sentInvitations() const { return m_sent; }
    // Tracked.
    bool receivedInvitationsLoading() const { return m_received->isLoading(); }
    bool isReceivedListPending() const { return receivedInvitationsLoading(); }

    // "groupInvitationResponse": responseType "Accept", "DeclineSendResponse" or
    // "DeclineDontSendResponse"; the security response only when not empty.
    void respondToInvitation(const PendingGroupInvitation& invitation, const QString& responseType,
                             const QString& securityResponse);
    void removeInvitation(const QString& invitationId);
    void removeSentInvitation(const QString& invitationId);
    void clearSplat(const QString& invitationId);
    void clearSplat(const PendingGroupInvitation& invitation);
    void clearSplatInvitation(const QString& invitationId) { clearSplat(invitationId); }
    // "groupMemberInvite" to the invitee of the properties' kind (0 PIN, 1 account, 2 contact,
    // 3 e-mail, else none); the cookie goes only with an auto-accept hash.
    void inviteMember(const InvitationProperties& properties, const QString& groupUri, const QString& emailAccountId,
                      const QString& autoAcceptHash, const QString& cookie);
    void sendInvitation(const InvitationProperties& properties, const QString& groupUri, const QString& emailAccountId,
                        const QString& autoAcceptHash, const QString& cookie) {
        inviteMember(properties, groupUri, emailAccountId, autoAcceptHash, cookie);
    }

    // The text of an e-mail invitation: the message, the address it is meant for and the download
    // address filled in one step, so that a marker typed in the message stays as typed.
    static QString emailInvitationText(const QString& message, const QString& address);
    static EmailSettings emailSettings();
    static void setEmailSettings(const EmailSettings& settings);

signals:
    void qrCodeResponded(QString cookie, QString status);

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    ReceivedList::Handle m_received;
    SentList::Handle m_sent;
};

}  // namespace pav

#endif
