// The banner at the top of a group's pages: the group's name, description, picture and member
// count, kept current from the groups service; the typing members can stand in for the
// description. A released touch calls the tap callback with the navigation context and the group.
#ifndef PAVUI_PROFILEBANNERFORGROUP_H
#define PAVUI_PROFILEBANNERFORGROUP_H

#include "iface/ObservableListImpl.h"
#include "pav/Group.h"
#include "pav/GroupContactManager.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

#include <functional>

namespace iface {
class ObserverFunctorAdapter;
}
namespace wm::rillwork {
class Container;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class ActivityContext;
class AllServices;
class NavigationContext;

class ProfileBannerForGroup : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    using TapCallback = QSharedPointer<std::function<void(QSharedPointer<NavigationContext>, QString)>>;

    ProfileBannerForGroup(QSharedPointer<AllServices> services, QString groupUri,
                          QSharedPointer<NavigationContext> navigationContext,
                          QSharedPointer<ActivityContext> activityContext, TapCallback onTap,
                          wm::rillwork::Container* parent = nullptr);
    ~ProfileBannerForGroup() override;

    void setDescriptionVisible(bool visible);
    // Shown instead of the group's description while not empty.
    void setDescriptionText(const QString& text);
    // "Typing: a, b" in place of the description; an empty list brings the description back.
    void setTypingUsers(const QStringList& names);

    bool isThisGroup(const pav::Group& group) const { return group.uri() == m_groupUri; }

    // The banner's count of members in words ("1 member", "2 members").
    static QString membersText(int count);

public slots:
    void onTouch(wm::rillwork::TouchEvent* event);

private:
    void prv_update();
    QString prv_description();

    QSharedPointer<AllServices> m_services;
    QSharedPointer<NavigationContext> m_navigationContext;
    QSharedPointer<ActivityContext> m_activityContext;
    QString m_groupUri;
    TapCallback m_onTap;
    iface::ObserverFunctorAdapter* m_observer = nullptr;
    iface::ObservableList<pav::Group> m_thisGroup;
    pav::GroupContactManager::MemberList::Handle m_members;
    QString m_descriptionText;
    bool m_descriptionVisible = true;
    bool m_typingShown = false;
};

}  // namespace pavui

#endif
