// The page openers the main screen binds and pages hand on to the pages they open.
#ifndef PAVUI_NAVIGATIONCALLBACKS_H
#define PAVUI_NAVIGATIONCALLBACKS_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/PictureCommentPageParams.h"
#include "pavui/ReceiverSlot.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace pav {
class ContactManager;
class PendingContact;
class RequestManager;
}  // namespace pav
namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class Activity;
class AllServices;
class ChatListItemContext;
class ProfileBannerForGroup;
class TimestampManager;

// The contacts a channel's invitation goes to and the channel (by URI).
struct ChannelInvitationParams {
    QStringList invitees;
    QString channelUri;
};

struct NavigationCallbacks {
    // A new context owned by the caller.
    using CreateChatListItemContext = std::function<ChatListItemContext*(SpNavigationContext)>;

    OpenProfileCallback viewProfile;
    // Opens a channel's profile page; the parameters' second text is the channel id.
    OpenProfileCallback openChannelProfile;
    CreateChatListItemContext createChatListItemContext;

    // chats and contacts
    // A conversation's pane, new, for the caller to push; null when none opens.
    using ConversationPage = std::function<Activity*(const PageContext&, const QString& conversationUri)>;
    // Opens the sheet that sends one message to several contacts, these ones picked first.
    using OpenBroadcastMessage = std::function<void(const PageContext&, const QStringList& recipientUris)>;
    // A page that needs only its context, new, for the caller to push.
    using Page = std::function<Activity*(const PageContext&)>;
    // Shows a contact's picture (by URI) in the picture viewer; the preview is a child of parent and
    // lives until deleted.
    using OpenPicturePreview =
        std::function<QObject*(const QSharedPointer<AllServices>&, const QString& contactUri, QObject* parent)>;
    // Pushes the preview of the channel (by URI) an invitation in a chat names.
    using OpenChannelPreview = std::function<void(const PageContext&, const QString& channelUri)>;
    ConversationPage conversationPage;
    OpenBroadcastMessage openBroadcastMessage;
    OpenChannelPreview openChannelPreview;
    Page blockedContactsPage;
    OpenPicturePreview openContactPicturePreview;

    // groups, invitations, channels, profile
    // Opens the invite sheet, preset with a PIN and a name (both empty for a blank one); the caller
    // owns it.
    using OpenComposeInvite =
        std::function<wm::rillwork::Sheet*(const QSharedPointer<AllServices>&, const SpActivityContext&,
                                           const ReceiverSlot<>& closed, const QString& pin, const QString& name)>;
    // A new page of an invitation the user sent, for the caller to push.
    using SentRequestPage = std::function<Activity*(
        SpNavigationContext, SpActivityContext, QSharedPointer<pav::ContactManager>,
        QSharedPointer<pav::RequestManager>, QSharedPointer<TimestampManager>, const pav::PendingContact&)>;

    // A new invite page, preset as the sheet; finish runs when the user is done with it.
    using ComposeInvitePage =
        std::function<Activity*(const QSharedPointer<AllServices>&, const SpActivityContext&,
                                std::function<void()> finish, const QString& pin, const QString& name)>;
    // A new group chat page for a conversation URI; it takes the banner (may be null) and hands the
    // profile opener on.
    using GroupConversationPage = std::function<Activity*(const PageContext&, const QString& conversationUri,
                                                          ProfileBannerForGroup* banner, OpenProfileCallback)>;
    // A new page of a group picture and its comments.
    using PictureCommentsPage = std::function<Activity*(const PageContext&, const PictureCommentPageParams&)>;
    // Opens the composer of invitations to a channel or a group (by its URI) on an open sheet; the
    // slot hears the sheet's closed(). The caller owns the composer.
    using OpenShareComposer = std::function<QObject*(const QSharedPointer<AllServices>&, const SpActivityContext&,
                                                     const QString& uri, const ReceiverSlot<>& closed)>;
    // Opens the picker of groups to invite a contact (by PIN) to; the slot hears the groups picked.
    using OpenGroupPicker = std::function<void(const QSharedPointer<AllServices>&, const QString& contactPin,
                                               const ReceiverSlot<QStringList>& onSelected)>;
    // Makes the (closed) barcode sheet of a channel by its PIN; it opens with its open() slot. The
    // caller owns it.
    using ChannelBarcodeSheet =
        std::function<QObject*(const QSharedPointer<AllServices>&, const SpActivityContext&, const QString& pin)>;
    // Makes the (closed) barcode sheet of a user by URI; it opens with its open() slot. The caller
    // owns it.
    using UserBarcodeSheet =
        std::function<QObject*(const QSharedPointer<AllServices>&, const SpActivityContext&, const QString& userUri)>;
    // Asks for the message of a channel's invitation and sends it.
    using OpenChannelInvitation = std::function<void(const PageContext&, const ChannelInvitationParams&)>;
    // A new profile page of a user (the user's own one shows the editor), for the caller to push.
    using ProfilePageOpener = std::function<Activity*(const PageContext&, const QString& uri, int canStartChat)>;

    OpenComposeInvite openComposeInvite;
    SentRequestPage sentRequestPage;
    ProfilePageOpener profilePage;
    ComposeInvitePage composeInvitePage;
    GroupConversationPage groupConversationPage;
    PictureCommentsPage pictureCommentsPage;
    OpenShareComposer openChannelComposeInvite;
    OpenShareComposer openGroupComposeInvite;
    OpenGroupPicker openGroupPicker;
    ChannelBarcodeSheet channelBarcodeSheet;
    UserBarcodeSheet userBarcodeSheet;
    OpenChannelInvitation openChannelInvitation;
};

}  // namespace pavui

#endif
