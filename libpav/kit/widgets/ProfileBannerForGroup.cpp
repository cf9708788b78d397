#include "pavui/ProfileBannerForGroup.h"

#include "iface/FilteredList.h"
#include "iface/ObservableMonitor.h"
#include "iface/ObserverFunctorAdapter.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QCoreApplication>

namespace pavui {

ProfileBannerForGroup::ProfileBannerForGroup(QSharedPointer<AllServices> services, QString groupUri,
                                             QSharedPointer<NavigationContext> navigationContext,
                                             QSharedPointer<ActivityContext> activityContext, TapCallback onTap,
                                             wm::rillwork::Container* parent)
    : wm::rillwork::CustomControl(parent),
      m_services(std::move(services)),
      m_navigationContext(std::move(navigationContext)),
      m_activityContext(std::move(activityContext)),
      m_groupUri(std::move(groupUri)),
      m_onTap(std::move(onTap)) {
    m_observer = new iface::ObserverFunctorAdapter([this] { prv_update(); }, this);
    connect(this, &wm::rillwork::VisualNode::touch, this, &ProfileBannerForGroup::onTouch);
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ProfileBannerForGroup.qml")));
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    m_thisGroup = iface::FilteredList<pav::Group>::create(iface::ObservableList<pav::Group>(groups->groups().data()),
                                                          [this](pav::Group group) { return isThisGroup(group); });
    m_thisGroup->addObserver(m_observer);
    m_members = groups->groupContactManager()->groupMembers(m_groupUri);
    new iface::ObservableMonitor([this] { prv_update(); }, this);
}

ProfileBannerForGroup::~ProfileBannerForGroup() { m_thisGroup->removeObserver(m_observer); }

void ProfileBannerForGroup::setDescriptionVisible(bool visible) {
    m_descriptionVisible = visible;
    if (auto* description = findChild<wm::rillwork::Label*>(QStringLiteral("description")))
        description->setVisible(visible && !description->text().isEmpty());
}

void ProfileBannerForGroup::setDescriptionText(const QString& text) {
    m_descriptionText = text;
    prv_update();
}

void ProfileBannerForGroup::setTypingUsers(const QStringList& names) {
    m_typingShown = false;
    auto* description = findChild<wm::rillwork::Label*>(QStringLiteral("description"));
    if (!m_descriptionVisible || !description) return;
    if (!names.isEmpty()) {
        description->setText(
            QCoreApplication::translate("QObject", "Typing: %1").arg(names.join(QStringLiteral(", "))));
        m_typingShown = true;
    } else {
        description->setText(prv_description());
    }
    description->setVisible(!description->text().isEmpty());
}

void ProfileBannerForGroup::onTouch(wm::rillwork::TouchEvent* event) {
    PAV_USER_EVENT("onTouch");
    if (event && event->isUp() && isEnabled() && m_onTap && *m_onTap) (*m_onTap)(m_navigationContext, m_groupUri);
}

QString ProfileBannerForGroup::prv_description() {
    return m_descriptionText.isEmpty() ? m_services->groupManager()->group(m_groupUri).description()
                                       : m_descriptionText;
}

void ProfileBannerForGroup::prv_update() {
    auto* name = findChild<wm::rillwork::Label*>(QStringLiteral("groupName"));
    auto* description = findChild<wm::rillwork::Label*>(QStringLiteral("description"));
    auto* avatar = findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar"));
    auto* members = findChild<wm::rillwork::Label*>(QStringLiteral("numberOfMembers"));
    const pav::Group group = m_services->groupManager()->group(m_groupUri);
    if (name) name->setText(group.name());
    if (description) {
        if (!m_descriptionVisible) {
            description->setVisible(false);
        } else if (!m_typingShown) {
            description->setText(m_descriptionText.isEmpty() ? group.description() : m_descriptionText);
            description->setVisible(!description->text().isEmpty());
        }
    }
    if (avatar) {
        const QString path = pav::GroupManager::groupIconPath(group);
        avatar->setImage(wm::rillwork::Image(path.startsWith('/') ? QUrl::fromLocalFile(path) : QUrl(path)));
    }
    const int count = iface::ObservableList<pav::GroupMember>(m_members.data()).size();
    if (members) members->setText(membersText(count));
    LocaleManager::trackLocale();
}

QString ProfileBannerForGroup::membersText(int count) { return tr("%Ln member(s)", nullptr, count); }

}  // namespace pavui
