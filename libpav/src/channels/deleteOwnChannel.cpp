#include "pavui/channels/deleteOwnChannel.h"

#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "pavui/OkCancelDialog.h"
#include "pavui/channels/ChannelSettingsPage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>

namespace pavui::channelPage {

namespace {

QString prv_text(const char* text) { return QCoreApplication::translate("pavui::channelPage", text); }

}  // namespace

bool deleteOwnChannel(const PageContext& context, const QString& channelUri) {
    const QSharedPointer<pav::ChannelManager> channels = context.services->pavServices()->channelManager();
    const pav::Channel channel = channels->channel(channelUri);
    switch (channel.status()) {
    case pav::ChannelCreationStatus::Failed: channels->leaveChannel(channelUri); return true;
    case pav::ChannelCreationStatus::Pending:
        if (context.activity)
            context.activity->showSystemToast(
                prv_text("The channel is still being created. It can be deleted only if that fails."), QUrl(),
                wm::system::SystemUiPosition::MiddleCenter);
        return false;
    default: break;
    }
    const PageContext settings = context;
    new OkCancelDialog(
        prv_text("Delete Channel"),
        prv_text("A channel stays on PAV once it is made, so it can't be deleted. Its settings can turn off its "
                 "chats and comments."),
        prv_text("Close"), prv_text("Channel Settings"), [settings, channelUri] {
            if (settings.navigation) settings.navigation->push(new ChannelSettingsPage(channelUri, settings), true);
        });
    return false;
}

}  // namespace pavui::channelPage
