#include "pavui/channels/ChannelListItemActionHandler.h"

#include "iface/MapUtil.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {
namespace {

const int st_editAction = 1;
const int st_deleteAction = 2;

}  // namespace

ChannelListItemActionHandler::ChannelListItemActionHandler(wm::rillwork::Control* item, const PageContext& context)
    : RowActionHandler(item),
      m_item(item),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity) {}

ChannelListItemActionHandler::~ChannelListItemActionHandler() = default;

int ChannelListItemActionHandler::prv_menuShape(const pav::Channel& channel) {
    if (!channel.fields().isOwner) return st_deleteAction;
    return channel.status() == pav::ChannelCreationStatus::Failed ? st_editAction | st_deleteAction : st_editAction;
}

void ChannelListItemActionHandler::setData(const QVariant& data) {
    const pav::Channel channel = iface::MapUtil::variantTo<pav::Channel>(data);
    if (channel != m_channel) m_channel = channel;
    // A recycled item showing a channel that needs other actions builds its menu again.
    if (m_builtShape >= 0 && m_builtShape != prv_menuShape(m_channel)) {
        m_item->removeAllActionSets();
        m_builtShape = -1;
    }
    updateTitles();
}

void ChannelListItemActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("onContextMenuShowing");
    const int shape = prv_menuShape(m_channel);
    QVector<Action> actions;
    if (shape & st_editAction)
        actions.append({"editSettingsAction", "asset:///images/Channels/ic_edit.png",
                        &ChannelListItemActionHandler::handleEditSettings});
    if (shape & st_deleteAction)
        actions.append(
            {"deleteChannelAction", nullptr, &ChannelListItemActionHandler::handleDeleteChannel, Action::Delete});
    if (pro_buildMenu(actions)) m_builtShape = shape;
    updateTitles();
}

void ChannelListItemActionHandler::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type) {}

void ChannelListItemActionHandler::writeTitles() {
    if (m_item->actionSetCount() == 0) return;
    LocaleManager::trackLocale();
    const pav::ChannelFields& fields = m_channel.fields();
    if (auto* edit = m_item->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("editSettingsAction")))
        edit->setTitle(tr("Channel Settings"));
    if (auto* remove = m_item->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("deleteChannelAction")))
        remove->setTitle(fields.isOwner ? tr("Delete %1").arg(fields.displayName) : tr("Leave Channel"));
    wm::rillwork::ActionSet* set = m_item->actionSetAt(0);
    set->setTitle(fields.displayName);
    set->setSubtitle(fields.description);
}

void ChannelListItemActionHandler::handleEditSettings() {
    PAV_USER_EVENT("handleEditSettings");
    if (!m_navigationContext) return;
    m_navigationContext->push(
        new ChannelSettingsPage(m_channel.uri(), PageContext{m_navigationContext, m_activityContext, m_services}),
        true);
}

void ChannelListItemActionHandler::handleDeleteChannel() {
    PAV_USER_EVENT("handleDeleteChannel");
    m_services->pavServices()->channelManager()->leaveChannel(m_channel.uri());
}

void ChannelListItemActionHandler::handleViewProfileClicked() { PAV_USER_EVENT("handleViewProfileClicked"); }

}  // namespace pavui
