// The small modal dialogs that confirm or complete one action on one invitation. Each function opens
// its dialog at once; on confirmation the dialog sends its request itself and closes, and it deletes
// itself once closed. The caller's slot, when it names a receiver, is connected to the
// same confirm button and run after the dialog's own handler.
#ifndef PAVUI_INVITATIONDIALOGS_H
#define PAVUI_INVITATIONDIALOGS_H

#include "pavui/ReceiverSlot.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QObject;

namespace pav {
class ChannelManager;
class ContactManager;
class GroupInvitationManager;
class GroupManager;
class PendingGroupInvitation;
class RequestManager;
class SocialPlatformManager;
class TpaDownloadInvitation;
}  // namespace pav

namespace pavui {

class ActivityContext;

namespace InvitationDialogs {

// Deletes a sent contact invitation, without telling or ignoring anyone.
void showDeleteOutgoingPendingContactDialog(const QSharedPointer<pav::RequestManager>& requests,
                                            const QSharedPointer<ActivityContext>& context, const QString& invitationId,
                                            const ReceiverSlot<>& onConfirm);
void showDeleteSentGroupInvitationDialog(const QSharedPointer<pav::GroupManager>& groups,
                                         const QSharedPointer<ActivityContext>& context, const QString& invitationId,
                                         const ReceiverSlot<>& onConfirm);
// Declines a received group invitation, telling the inviter when "sendDecline" is on.
void showIgnoreGroupInvitationDialog(const QSharedPointer<pav::GroupInvitationManager>& invitations,
                                     const pav::PendingGroupInvitation& invitation, const ReceiverSlot<>& onConfirm);
// Sends a channel invitation with an optional message (trimmed; a blank one is left out).
void showChannelInvitationDialog(const QSharedPointer<pav::ChannelManager>& channels, const QStringList& invitees,
                                 const QString& channelUri, const ReceiverSlot<>& onConfirm);
// Declines an application download invitation, optionally ignoring the contact and/or the application.
void showDownloadInviteIgnoreDialog(const QSharedPointer<pav::ContactManager>& contacts,
                                    const QSharedPointer<pav::SocialPlatformManager>& platform,
                                    const pav::TpaDownloadInvitation& invitation, const ReceiverSlot<>& onConfirm);
// Accepts a group invitation with the answer exactly as typed.
void showGroupSecurityQuestionDialog(const QSharedPointer<pav::GroupInvitationManager>& invitations,
                                     const pav::PendingGroupInvitation& invitation, const ReceiverSlot<>& onConfirm);
// Accepts a contact invitation with the trimmed answer; categoryId -1 puts the contact in no category.
void showSecurityQuestionDialog(const QSharedPointer<pav::RequestManager>& requests, const QString& invitationId,
                                const ReceiverSlot<>& onConfirm, int categoryId);
// Declines a received contact invitation; "block" ignores the inviter, "sendDecline" tells them.
void showIgnoreInvitationDialog(const QSharedPointer<pav::ContactManager>& contacts,
                                const QSharedPointer<pav::RequestManager>& requests, const QString& invitationId,
                                const QString& userUri, const ReceiverSlot<>& onConfirm);

}  // namespace InvitationDialogs
}  // namespace pavui

#endif
