#include "pavui/channels/ChannelSettingsPage.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Page.h"

namespace pavui {
ChannelSettingsPage::ChannelSettingsPage(const QString& channelUri, const PageContext& context)
    : Activity(context.navigation, context.activity), m_services(context.services), m_channelUri(channelUri) {
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///ChannelSettingsPage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelSettingsPage: no page";
        return;
    }
    const struct {
        const char* toggle;
        void (ChannelSettingsPage::*slot)(bool);
    } toggles[] = {{"channelChatToggle", &ChannelSettingsPage::channelChatToggleChanged},
                   {"allowCommentingToggle", &ChannelSettingsPage::allowCommentingToggleChanged},
                   {"approveCommentsToggle", &ChannelSettingsPage::approveCommentsToggleChanged}};
    for (const auto& t : toggles)
        if (auto* toggle = qobject_cast<wm::rillwork::AbstractToggleButton*>(prv_toggle(t.toggle)))
            connect(toggle, &wm::rillwork::AbstractToggleButton::checkedChanged, this, t.slot);
    iface::ObservableMonitor::create([this] { prv_update(); }, this, QStringLiteral("ChannelSettingsPage"), true);
}

ChannelSettingsPage::~ChannelSettingsPage() {
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

wm::rillwork::Control* ChannelSettingsPage::prv_toggle(const char* name) const {
    return m_page ? m_page->findChild<wm::rillwork::Control*>(QLatin1String(name)) : nullptr;
}

void ChannelSettingsPage::prv_update() {
    if (!m_page) return;
    if (wm::rillwork::Control* commenting = prv_toggle("allowCommentingToggle")) commenting->setEnabled(true);
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_channelUri);
    m_page->setProperty("chatWithMembers", channel.fields().chatEnabled);
    m_page->setProperty("allowCommenting", channel.fields().commentsEnabled);
    m_page->setProperty("approveComments", channel.fields().moderationOn);
}

bool ChannelSettingsPage::prv_echoes(const char* property, bool checked) const {
    return m_page && m_page->property(property).toBool() == checked;
}

void ChannelSettingsPage::channelChatToggleChanged(bool checked) {
    PAV_USER_EVENT("channelChatToggleChanged");
    if (prv_echoes("chatWithMembers", checked)) return;
    m_services->pavServices()->channelManager()->setChatEnabled(m_channelUri, checked);
}

void ChannelSettingsPage::allowCommentingToggleChanged(bool checked) {
    PAV_USER_EVENT("allowCommentingToggleChanged");
    if (prv_echoes("allowCommenting", checked)) return;
    if (wm::rillwork::Control* commenting = prv_toggle("allowCommentingToggle")) commenting->setEnabled(false);
    m_services->pavServices()->channelManager()->setCommentsEnabled(m_channelUri, checked);
}

void ChannelSettingsPage::approveCommentsToggleChanged(bool checked) {
    PAV_USER_EVENT("approveCommentsToggleChanged");
    if (prv_echoes("approveComments", checked)) return;
    m_services->pavServices()->channelManager()->setModerationOn(m_channelUri, checked);
}

}  // namespace pavui
