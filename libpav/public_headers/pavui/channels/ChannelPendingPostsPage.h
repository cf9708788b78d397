// The pending posts of a channel, newest first: which are still on their way and which failed, with
// retrying and dropping the failed ones. The list follows the core's pending posts. UI thread only.
#ifndef PAVUI_CHANNELPENDINGPOSTSPAGE_H
#define PAVUI_CHANNELPENDINGPOSTSPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/PendingChannelPost.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Page;
}

namespace pavui {

class AllServices;

class ChannelPendingPostsPage : public Activity {
    Q_OBJECT
public:
    using PendingPosts = iface::ObservableList<pav::PendingChannelPost>;

    ChannelPendingPostsPage(const PageContext& context, const PendingPosts& pendingPosts);
    ~ChannelPendingPostsPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    // The page's rows, newest first.
    PendingPosts shownPosts() const { return m_sorted; }

public slots:
    // Sends the failed posts again.
    void handleRetry();
    // Drops the failed posts.
    void handleCancel();

private:
    QList<pav::PendingChannelPost> prv_posts() const;
    void prv_updateProperties();

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    PendingPosts m_pendingPosts;
    PendingPosts m_sorted;
};

}  // namespace pavui

#endif
