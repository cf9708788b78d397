#include "pavui/channels/ChannelHeaderRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/Log.h"
#include "pavui/LocaleManager.h"
#include "platform/rillwork/ListItems.h"

namespace pavui {

ChannelHeaderRenderer::ChannelHeaderRenderer(wm::rillwork::Header* header, const QString& sectionKey)
    : RowRenderer(header), m_header(header), m_sectionKey(sectionKey) {
    pro_monitor([this] { prv_updateTitle(); })->evaluate();
}

void ChannelHeaderRenderer::prv_updateTitle() {
    LocaleManager::trackLocale();
    if (m_sectionKey == QLatin1String("pav::Channel::Subscribed"))
        m_header->setTitle(tr("Subscribed Channels"));
    else if (m_sectionKey == QLatin1String("pav::Channel::Admin"))
        m_header->setTitle(tr("My Channels"));
    else if (m_sectionKey == QLatin1String("pav::Channel::All"))
        m_header->setTitle(tr("PAV Channels"));
    else
        PAV_LOG(pav::LogFilter::Warning) << "Invalid Channel Header Type \"" << m_sectionKey << "\"";
}

}  // namespace pavui
