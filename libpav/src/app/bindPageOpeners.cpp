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
    // chats and contacts; the conversation pane takes the profile opener bound before and the channel
    // preview's.
    callbacks.openChannelPreview = [](const PageContext& context, const QString& channelUri) {
        ExternalChannelPreview::pushFromInvitation(channelUri, context);
    };
    ChannelConversationBanner::registerInConversationPane();
    callbacks.conversationPage = ConversationPane::opener(callbacks.viewProfile, callbacks.openChannelPreview);
    callbacks.openBroadcastMessage = BroadcastMessageSheet::opener();
    callbacks.openContactPicturePreview = [](const QSharedPointer<AllServices>& services, const QString& contactUri,
                                             QObject* parent) -> QObject* {
        auto* preview = new ContactPicturePreview(services->pavServices(), parent);
        preview->preview(contactUri);
        return preview;
    };
    // groups, invitations, channels, profile
    const NavigationCallbacks::ChannelBarcodeSheet channelBarcodeSheet =
        [](const QSharedPointer<AllServices>& services, const SpActivityContext& activityContext,
           const QString& pin) -> QObject* { return new ChannelBarcodeSheet(services, activityContext, pin); };
    callbacks.channelBarcodeSheet = channelBarcodeSheet;
    callbacks.userBarcodeSheet = [](const QSharedPointer<AllServices>& services,
                                    const SpActivityContext& activityContext, const QString& userUri) -> QObject* {
        return new BarcodeSheet(services, activityContext, userUri);
    };
    callbacks.openComposeInvite = [](const QSharedPointer<AllServices>& services,
                                     const SpActivityContext& activityContext, const ReceiverSlot<>& closed,
                                     const QString& pin, const QString& name) -> wm::rillwork::Sheet* {
        return new ComposeInvite(services, activityContext, closed, pin, name);
    };
    callbacks.sentRequestPage =
        [](SpNavigationContext navigationContext, SpActivityContext activityContext,
           QSharedPointer<pav::ContactManager> contacts, QSharedPointer<pav::RequestManager> requests,
           QSharedPointer<TimestampManager> timestamps, const pav::PendingContact& invitation) -> Activity* {
        return new SentRequestActivity(std::move(navigationContext), std::move(activityContext), std::move(contacts),
                                       std::move(requests), std::move(timestamps), invitation);
    };
    callbacks.composeInvitePage = [](const QSharedPointer<AllServices>& services,
                                     const SpActivityContext& activityContext, std::function<void()> finish,
                                     const QString& pin, const QString& name) -> Activity* {
        return new ComposeInviteActivity(services, activityContext, std::move(finish), pin, name);
    };
    callbacks.groupConversationPage = [openChannelPreview = callbacks.openChannelPreview](
                                          const PageContext& context, const QString& conversationUri,
                                          ProfileBannerForGroup* banner, OpenProfileCallback viewProfile) -> Activity* {
        return new GroupConversationPane(context, conversationUri, banner, std::move(viewProfile), openChannelPreview);
    };
    callbacks.pictureCommentsPage = [](const PageContext& context,
                                       const PictureCommentPageParams& params) -> Activity* {
        return new PictureCommentPage(context, params);
    };
    callbacks.openChannelComposeInvite =
        [channelBarcodeSheet](const QSharedPointer<AllServices>& services, const SpActivityContext& activityContext,
                              const QString& channelUri, const ReceiverSlot<>& closed) -> QObject* {
        return new ChannelComposeInvite(services, activityContext, channelUri, closed, channelBarcodeSheet);
    };
    callbacks.openGroupComposeInvite = [](const QSharedPointer<AllServices>& services,
                                          const SpActivityContext& activityContext, const QString& groupUri,
                                          const ReceiverSlot<>& closed) -> QObject* {
        return new GroupComposeInvite(services, activityContext, groupUri, closed);
    };
    callbacks.openGroupPicker = [](const QSharedPointer<AllServices>& services, const QString& contactPin,
                                   const ReceiverSlot<QStringList>& onSelected) {
        new GroupPicker(services, contactPin, onSelected);
    };
    callbacks.openChannelInvitation = [](const PageContext& context, const ChannelInvitationParams& params) {
        InvitationDialogs::showChannelInvitationDialog(context.services->pavServices()->channelManager(),
                                                       params.invitees, params.channelUri, nullptr);
    };
    // Last: the page opens others through the openers bound before.
    callbacks.profilePage = [navigation = callbacks](const PageContext& context, const QString& uri,
                                                     int canStartChat) -> Activity* {
        auto* editor = new ProfilePage(context, uri, canStartChat);
        editor->setNavigation(navigation);
        return editor;
    };
}

FeedPageOpeners feedPageOpeners() {
    FeedPageOpeners openers;
    openers.channelPostPage = [](const QString& postId, const QString& channelUri, SpNavigationContext navigation,
                                 SpActivityContext activity, QSharedPointer<AllServices> services) -> Activity* {
        return new ChannelViewPostPage(postId, channelUri, PageContext{navigation, activity, services});
    };
    openers.channelPage = [](const QString& channelUri, bool owned, SpNavigationContext navigation,
                             SpActivityContext activity, QSharedPointer<AllServices> services,
                             NavigationCallbacks callbacks) -> Activity* {
        const auto bundle = QSharedPointer<NavigationCallbacks>::create(std::move(callbacks));
        if (owned) return new ChannelSummaryPage(channelUri, PageContext{navigation, activity, services}, bundle);
        return new ChannelTimelinePage(channelUri, PageContext{navigation, activity, services}, bundle);
    };
    NavigationCallbacks pageOpeners;
    bindPageOpeners(pageOpeners);
    openers.ownProfilePage = [pageOpeners](const QString& ownUri, SpNavigationContext navigation,
                                           SpActivityContext activity,
                                           QSharedPointer<AllServices> services) -> Activity* {
        auto* editor = new ProfilePage(PageContext{navigation, activity, services}, ownUri, false);
        editor->setNavigation(pageOpeners);
        return editor;
    };
    openers.groupListUpdate = openGroupListUpdate;
    openers.groupEventUpdate = openGroupEventUpdate;
    return openers;
}

}  // namespace pavui
