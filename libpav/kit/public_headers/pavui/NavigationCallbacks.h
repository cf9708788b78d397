// The page openers the main screen binds and pages hand on to the pages they open.
#ifndef PAVUI_NAVIGATIONCALLBACKS_H
#define PAVUI_NAVIGATIONCALLBACKS_H

#include "pav/PendingContact.h"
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
class RequestManager;
}  // namespace pav
namespace wm::rillwork {
class Control;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class Activity;
class AllServices;
class ChatListItemContext;
class ProfileBannerForGroup;
class TimestampManager;
struct ConversationPaneOpeners;

// The contacts a channel's invitation goes to and the channel (by URI).
struct ChannelInvitationParams {
    QStringList invitees;
    QString channelUri;
};

// The conversation (by URI) a pane shows.
struct ConversationPageParams {
    QString conversationUri;
};

// The contacts (by URI) picked first as the recipients of a message to several.
struct BroadcastMessageParams {
    QStringList recipientUris;
};

// The channel (by URI) an invitation in a chat names.
struct ChannelPreviewParams {
    QString channelUri;
};

// The channel chat (by conversation URI) whose pane shows the banner.
struct ChannelBannerParams {
    QString conversationUri;
};

// The group chat (by conversation URI), its banner (may be null) and the profile opener it hands on.
struct GroupConversationPageParams {
    QString conversationUri;
    ProfileBannerForGroup* banner = nullptr;
    OpenProfileCallback viewProfile;
};

// The user (by URI) of a profile page and whether it offers to start a chat.
struct ProfilePageParams {
    QString uri;
    int canStartChat = 0;
};

// The contact picture (by URI) to preview; the preview is a child of parent.
struct ContactPicturePreviewParams {
    QString contactUri;
    QObject* parent = nullptr;
};

// The invite sheet's slot for its closed() and its preset PIN and name (both empty for a blank one).
struct ComposeInviteParams {
    ReceiverSlot<> closed;
    QString pin;
    QString name;
};

// The invite page's preset PIN and name; finish runs when the user is done with it.
struct ComposeInvitePageParams {
    std::function<void()> finish;
    QString pin;
    QString name;
};

// The managers the page of a sent invitation reads and the invitation.
struct SentRequestPageParams {
    QSharedPointer<pav::ContactManager> contacts;
    QSharedPointer<pav::RequestManager> requests;
    QSharedPointer<TimestampManager> timestamps;
    pav::PendingContact invitation;
};

// The channel or group (by URI) invitations go to; the slot hears the sheet's closed().
struct ShareComposerParams {
    QString uri;
    ReceiverSlot<> closed;
};

// The contact (by PIN) to invite to groups; the slot hears the groups picked.
struct GroupPickerParams {
    QString contactPin;
    ReceiverSlot<QStringList> onSelected;
};

// The channel (by PIN) whose barcode the sheet shows.
struct ChannelBarcodeSheetParams {
    QString pin;
};

// The user (by URI) whose barcode the sheet shows.
struct UserBarcodeSheetParams {
    QString userUri;
};

// Every opener takes the opening page's context and, when it needs more, one parameters struct:
// opener(context, {params}).
struct NavigationCallbacks {
    // A new context owned by the caller.
    using CreateChatListItemContext = std::function<ChatListItemContext*(const PageContext&)>;

    OpenProfileCallback viewProfile;
    // Opens a channel's profile page; the parameters' second text is the channel id.
    OpenProfileCallback openChannelProfile;
    CreateChatListItemContext createChatListItemContext;

    // chats and contacts
    // A conversation's pane, new, for the caller to push; null when none opens.
    using ConversationPage = std::function<Activity*(const PageContext&, const ConversationPageParams&)>;
    // Opens the sheet that sends one message to several contacts.
    using OpenBroadcastMessage = std::function<void(const PageContext&, const BroadcastMessageParams&)>;
    // A page that needs only its context, new, for the caller to push.
    using Page = std::function<Activity*(const PageContext&)>;
    // Shows a contact's picture in the picture viewer; the preview lives until deleted.
    using OpenPicturePreview = std::function<QObject*(const PageContext&, const ContactPicturePreviewParams&)>;
    // Pushes the preview of the channel an invitation in a chat names.
    using OpenChannelPreview = std::function<void(const PageContext&, const ChannelPreviewParams&)>;
    // A channel chat's banner, new, for the pane to own; null when there is none.
    using ChannelBanner = std::function<wm::rillwork::Control*(const PageContext&, const ChannelBannerParams&)>;
    ConversationPage conversationPage;
    OpenBroadcastMessage openBroadcastMessage;
    OpenChannelPreview openChannelPreview;
    ChannelBanner channelBanner;
    Page blockedContactsPage;
    OpenPicturePreview openContactPicturePreview;

    // groups, invitations, channels, profile
    // Opens the invite sheet; the caller owns it.
    using OpenComposeInvite = std::function<wm::rillwork::Sheet*(const PageContext&, const ComposeInviteParams&)>;
    // A new page of an invitation the user sent, for the caller to push.
    using SentRequestPage = std::function<Activity*(const PageContext&, const SentRequestPageParams&)>;

    // A new invite page, preset as the sheet.
    using ComposeInvitePage = std::function<Activity*(const PageContext&, const ComposeInvitePageParams&)>;
    // A new group chat page; it takes the banner.
    using GroupConversationPage = std::function<Activity*(const PageContext&, const GroupConversationPageParams&)>;
    // A new page of a group picture and its comments.
    using PictureCommentsPage = std::function<Activity*(const PageContext&, const PictureCommentPageParams&)>;
    // Opens the composer of invitations to a channel or a group on an open sheet. The caller owns
    // the composer.
    using OpenShareComposer = std::function<QObject*(const PageContext&, const ShareComposerParams&)>;
    // Opens the picker of groups to invite a contact to.
    using OpenGroupPicker = std::function<void(const PageContext&, const GroupPickerParams&)>;
    // Makes the (closed) barcode sheet of a channel; it opens with its open() slot. The caller owns
    // it.
    using ChannelBarcodeSheet = std::function<QObject*(const PageContext&, const ChannelBarcodeSheetParams&)>;
    // Makes the (closed) barcode sheet of a user; it opens with its open() slot. The caller owns it.
    using UserBarcodeSheet = std::function<QObject*(const PageContext&, const UserBarcodeSheetParams&)>;
    // Asks for the message of a channel's invitation and sends it.
    using OpenChannelInvitation = std::function<void(const PageContext&, const ChannelInvitationParams&)>;
    // A new profile page of a user (the user's own one shows the editor), for the caller to push.
    using ProfilePageOpener = std::function<Activity*(const PageContext&, const ProfilePageParams&)>;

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

    // What a conversation pane opens, taken from these.
    ConversationPaneOpeners paneOpeners() const;
};

// What a conversation pane opens besides the profile: a channel invitation's preview, the pane of
// the conversation whose toast is tapped (which replaces it), and a channel chat's banner. Any may be
// empty: then nothing opens, or the channel chat shows no banner.
struct ConversationPaneOpeners {
    NavigationCallbacks::OpenChannelPreview openChannelPreview;
    NavigationCallbacks::ConversationPage conversationPage;
    NavigationCallbacks::ChannelBanner channelBanner;
};

inline ConversationPaneOpeners NavigationCallbacks::paneOpeners() const {
    return {openChannelPreview, conversationPage, channelBanner};
}

}  // namespace pavui

#endif
