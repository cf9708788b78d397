#include "pavui/app/bindPageOpeners.h"

#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/channels/ChannelBarcodeSheet.h"
#include "pavui/channels/ChannelConversationBanner.h"
#include "pavui/channels/ChannelSummaryPage.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/ExternalChannelPreview.h"
#include "pavui/chats/BroadcastMessageSheet.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/contacts/ContactPicturePreview.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/groups/GroupPicker.h"
#include "pavui/groups/PictureCommentPage.h"
#include "pavui/groups/groupUpdateOpeners.h"
#include "pavui/invitations/BarcodeSheet.h"
#include "pavui/invitations/ChannelComposeInvite.h"
#include "pavui/invitations/ComposeInvite.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "pavui/invitations/GroupComposeInvite.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "pavui/invitations/SentRequestActivity.h"
#include "pavui/profile/ProfilePage.h"

namespace pavui {

void bindPageOpeners(NavigationCallbacks& callbacks) {
    // chats and contacts; the conversation pane takes the profile opener bound before, the channel
    // preview's and the channel chat banner's.
    callbacks.openChannelPreview = [](const PageContext& context, const ChannelPreviewParams& params) {
        ExternalChannelPreview::pushFromInvitation(params.channelUri, context);
    };
    callbacks.channelBanner = [](const PageContext& context,
                                 const ChannelBannerParams& params) -> wm::rillwork::Control* {
        return new ChannelConversationBanner(params.conversationUri, context);
    };
    callbacks.conversationPage = ConversationPane::opener(callbacks.viewProfile, callbacks.paneOpeners());
    callbacks.openBroadcastMessage = BroadcastMessageSheet::opener();
    callbacks.openContactPicturePreview = [](const PageContext& context,
                                             const ContactPicturePreviewParams& params) -> QObject* {
        auto* preview = new ContactPicturePreview(context.services->pavServices(), params.parent);
        preview->preview(params.contactUri);
        return preview;
    };
    // groups, invitations, channels, profile
    const NavigationCallbacks::ChannelBarcodeSheet channelBarcodeSheet =
        [](const PageContext& context, const ChannelBarcodeSheetParams& params) -> QObject* {
        return new ChannelBarcodeSheet(context.services, context.activity, params.pin);
    };
    callbacks.channelBarcodeSheet = channelBarcodeSheet;
    callbacks.userBarcodeSheet = [](const PageContext& context, const UserBarcodeSheetParams& params) -> QObject* {
        return new BarcodeSheet(context.services, context.activity, params.userUri);
    };
    callbacks.openComposeInvite = [](const PageContext& context,
                                     const ComposeInviteParams& params) -> wm::rillwork::Sheet* {
        return new ComposeInvite(context.services, context.activity, params.closed, params.pin, params.name);
    };
    callbacks.sentRequestPage = [](const PageContext& context, const SentRequestPageParams& params) -> Activity* {
        return new SentRequestActivity(context.navigation, context.activity, params.contacts, params.requests,
                                       params.timestamps, params.invitation);
    };
    callbacks.composeInvitePage = [](const PageContext& context, const ComposeInvitePageParams& params) -> Activity* {
        return new ComposeInviteActivity(context.services, context.activity, params.finish, params.pin, params.name);
    };
    callbacks.groupConversationPage = [paneOpeners = callbacks.paneOpeners()](
                                          const PageContext& context,
                                          const GroupConversationPageParams& params) -> Activity* {
        return new GroupConversationPane(context, params.conversationUri, params.banner, params.viewProfile,
                                         paneOpeners);
    };
    callbacks.pictureCommentsPage = [](const PageContext& context,
                                       const PictureCommentPageParams& params) -> Activity* {
        return new PictureCommentPage(context, params);
    };
    callbacks.openChannelComposeInvite = [channelBarcodeSheet](const PageContext& context,
                                                               const ShareComposerParams& params) -> QObject* {
        return new ChannelComposeInvite(context.services, context.activity, params.uri, params.closed,
                                        channelBarcodeSheet);
    };
    callbacks.openGroupComposeInvite = [](const PageContext& context, const ShareComposerParams& params) -> QObject* {
        return new GroupComposeInvite(context.services, context.activity, params.uri, params.closed);
    };
    callbacks.openGroupPicker = [](const PageContext& context, const GroupPickerParams& params) {
        new GroupPicker(context.services, params.contactPin, params.onSelected);
    };
    callbacks.openChannelInvitation = [](const PageContext& context, const ChannelInvitationParams& params) {
        InvitationDialogs::showChannelInvitationDialog(context.services->pavServices()->channelManager(),
                                                       params.invitees, params.channelUri, nullptr);
    };
    // Last: the page opens others through the openers bound before.
    callbacks.profilePage = [navigation = callbacks](const PageContext& context,
                                                     const ProfilePageParams& params) -> Activity* {
        auto* editor = new ProfilePage(context, params.uri, params.canStartChat);
        editor->setNavigation(navigation);
        return editor;
    };
}

FeedPageOpeners feedPageOpeners() {
    FeedPageOpeners openers;
    openers.channelPostPage = [](const PageContext& context, const ChannelPostPageParams& params) -> Activity* {
        return new ChannelViewPostPage(params.postId, params.channelUri, context);
    };
    openers.channelPage = [](const PageContext& context, const ChannelPageParams& params) -> Activity* {
        const auto bundle = QSharedPointer<NavigationCallbacks>::create(params.callbacks);
        if (params.owned) return new ChannelSummaryPage(params.channelUri, context, bundle);
        return new ChannelTimelinePage(params.channelUri, context, bundle);
    };
    NavigationCallbacks pageOpeners;
    bindPageOpeners(pageOpeners);
    openers.ownProfilePage = [pageOpeners](const PageContext& context,
                                           const OwnProfilePageParams& params) -> Activity* {
        auto* editor = new ProfilePage(context, params.ownUri, false);
        editor->setNavigation(pageOpeners);
        return editor;
    };
    openers.groupListUpdate = openGroupListUpdate;
    openers.groupEventUpdate = openGroupEventUpdate;
    return openers;
}

}  // namespace pavui
