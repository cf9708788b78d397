#include "pavui/channels/ChannelStatsPage.h"

#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtCore/QUuid>

namespace pavui {
namespace {

// Statistics keys with the root properties showing them, in showing order.
const struct {
    const char* key;
    const char* property;
} st_values[] = {{"SUBSCRIBE_COUNT", "subscribers_val"},
                 {"POST_COUNT", "posts_val"},
                 {"VISIT_COUNT", "visitcount_val"},
                 {"COMMENT_ENGAGEMENT_PC", "comments_val"},
                 {"HYPE_ENGAGEMENT_PC", "hypes_val"},
                 {"VISIT_ENGAGEMENT_PC", "visits_val"},
                 {"JOIN_METHOD_PCBARCODE", "barcode_val"},
                 {"JOIN_METHOD_PCNFC", "nfc_val"},
                 {"JOIN_METHOD_PCCHANNELPIN", "channelpin_val"},
                 {"JOIN_METHOD_PCSOCIALINVITATION", "socialinvitation_val"},
                 {"JOIN_METHOD_PCSEARCH", "search_val"},
                 {"JOIN_METHOD_PCPROMOTEDPOST", "promotedpost_val"},
                 {"JOIN_METHOD_PCPROMOTEDCHANNEL", "promotedchannel_val"},
                 {"JOIN_METHOD_PCFEATUREDCHANNEL", "featuredchannel_val"},
                 {"JOIN_METHOD_PCURI", "uri_val"},
                 {"JOIN_METHOD_PCPUSHEDCHANNEL", "pushedchannel_val"},
                 {"JOIN_METHOD_PCPUSHEDINVITATION", "pushedinvitation_val"}};

// The drop-down's ranges in order; anything else asks for the last day.
int prv_range(int selectedIndex) {
    static const int ranges[] = {pav::ChannelManager::LastDay, pav::ChannelManager::LastWeek,
                                 pav::ChannelManager::Last4Weeks, 3};
    const int count = int(sizeof ranges / sizeof *ranges);
    return selectedIndex >= 0 && selectedIndex < count ? ranges[selectedIndex] : pav::ChannelManager::LastDay;
}

}  // namespace

ChannelStatsPage::ChannelStatsPage(const QString& channelUri, const PageContext& context,
                                   const QHash<QString, int>& initialStats)
    : Activity(context.navigation, context.activity), m_services(context.services), m_channelUri(channelUri) {
    wm::rillwork::QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("ChannelStatsPage.qml"), this);
    m_page = document->createRootObject<wm::rillwork::Page>();
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelStatsPage: no page";
        return;
    }
    m_timeRange = m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("timeRangeDropDown"));
    const int selected = m_timeRange ? m_timeRange->selectedIndex() : -1;
    if (selected != 0 || initialStats.isEmpty())
        getStatsForTimeRange(selected);
    else
        prv_show(initialStats);
    connect(m_services->pavServices()->channelManager().data(), &pav::ChannelManager::statsUpdated, this,
            &ChannelStatsPage::updateValues);
    connect(m_services->pavServices()->channelManager().data(), &pav::ChannelManager::statsFailed, this,
            &ChannelStatsPage::prv_failed);
    if (m_timeRange)
        connect(m_timeRange.data(), &wm::rillwork::DropDown::selectedIndexChanged, this,
                &ChannelStatsPage::getStatsForTimeRange);
}

ChannelStatsPage::~ChannelStatsPage() {
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

void ChannelStatsPage::getStatsForTimeRange(int selectedIndex) {
    PAV_USER_EVENT("getStatsForTimeRange");
    m_cookie = QUuid::createUuid().toString();
    // Until the answer comes the figures would be the last range's, or zeros that look like counts.
    if (m_page) m_page->setProperty("statsState", tr("Loading statistics..."));
    m_services->pavServices()->channelManager()->requestChannelStatistics(m_channelUri, prv_range(selectedIndex),
                                                                          m_cookie);
}

void ChannelStatsPage::updateValues(QString cookie, QHash<QString, int> stats) {
    if (m_cookie.isEmpty() || cookie != m_cookie) return;
    prv_show(stats);
}

void ChannelStatsPage::prv_failed(const QString& cookie) {
    if (m_cookie.isEmpty() || cookie != m_cookie || !m_page) return;
    m_page->setProperty("statsState", tr("The statistics could not be loaded. Go back and open them again to retry."));
}

void ChannelStatsPage::prv_show(const QHash<QString, int>& stats) {
    m_stats = stats;
    if (!m_page) return;
    m_page->setProperty("statsState", QString());
    for (const auto& row : st_values) m_page->setProperty(row.property, stats.value(QLatin1String(row.key), 0));
}

}  // namespace pavui
