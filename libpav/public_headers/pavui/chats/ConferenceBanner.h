// The participants of a conference above its messages: their avatars in a horizontal list and
// their number ("99+" past 99). Tapping a participant opens the profile. UI thread only.
#ifndef PAVUI_CONFERENCEBANNER_H
#define PAVUI_CONFERENCEBANNER_H

#include "iface/ObservableListImpl.h"
#include "iface/WritableList.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/ViewProfileParams.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QMap>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Container;
}

namespace pavui {

class AllServices;

class ConferenceBanner : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    using Members = iface::ObservableList<QMap<QString, QVariant>, iface::ObservableListImpl<QMap<QString, QVariant>>>;

    ConferenceBanner(const QString& conversationUri, const PageContext& context, OpenProfileCallback openProfile,
                     wm::rillwork::Container* parent = nullptr);
    ~ConferenceBanner() override;

    iface::WritableList<QString>::Handle participants() const { return m_participants; }
    Members members() const { return m_members; }

private slots:
    void handleContactTriggered(QVariantList indexPath);

private:
    void updateMembers(const QString& conversationUri, const QSharedPointer<AllServices>& services);

    iface::WritableList<QString>::Handle m_participants;
    Members m_members;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    OpenProfileCallback m_openProfile;
    iface::ObservableMonitor* m_monitor = nullptr;
};

}  // namespace pavui

// The "avatar" column of a member row.
Q_DECLARE_METATYPE(QSharedPointer<wm::rillwork::Image>)

#endif
