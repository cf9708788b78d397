// The owner's statistics of a channel for a chosen time range: subscriber, post and visit counts,
// engagement percentages and the share of subscribers by the way they joined. Each range asks the
// channel manager under a new cookie; only the answer to the page's latest request is shown.
#ifndef PAVUI_CHANNELSTATSPAGE_H
#define PAVUI_CHANNELSTATSPAGE_H

#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class DropDown;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class ChannelStatsPage : public Activity {
    Q_OBJECT
public:
    // Non-empty initial statistics are shown without a request while the first range is selected.
    ChannelStatsPage(const QString& channelUri, const PageContext& context, const QHash<QString, int>& initialStats);
    ~ChannelStatsPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QHash<QString, int> lastStats() const { return m_stats; }

public slots:
    void getStatsForTimeRange(int selectedIndex);
    // Answers to other requests than the latest are ignored.
    void updateValues(QString cookie, QHash<QString, int> stats);

private:
    void prv_show(const QHash<QString, int>& stats);
    void prv_failed(const QString& cookie);

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QString m_channelUri;
    QPointer<wm::rillwork::DropDown> m_timeRange;
    QHash<QString, int> m_stats;
    QString m_cookie;
};

}  // namespace pavui

#endif
