#include "pavui/groups/GroupAdminListItemProvider.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupMemberContact.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/GroupAvatarLoader.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"

#include <QtCore/QPointer>

#include <utility>

namespace pavui {
namespace {

class GroupAdminContactListItemRenderer : public QObject {
    Q_OBJECT
public:
    GroupAdminContactListItemRenderer(HighlightingListItem* row, QSharedPointer<pav::GroupManager> groupManager,
                                      QString groupUri, QSharedPointer<pav::GroupContactManager> contactManager,
                                      QString selfUri)
        : QObject(row),
          m_row(row),
          m_groupManager(std::move(groupManager)),
          m_groupUri(std::move(groupUri)),
          m_contactManager(std::move(contactManager)),
          m_selfUri(std::move(selfUri)),
          m_avatarMonitor(iface::ObservableMonitor::create([this] { prv_loadAvatar(); }, this, QString(), false)) {
        setObjectName(QStringLiteral("renderer"));
    }

    void setData(const QVariant& data) {
        const pav::GroupMemberContact member = data.canConvert<pav::GroupMemberContact>()
                                                   ? data.value<pav::GroupMemberContact>()
                                                   : pav::GroupMemberContact();
        // Names come from members: plain text.
        m_row->setTitle(member.contact().name());
        m_contactUri = member.member().uri();
        m_avatarMonitor->evaluate();
    }

    const QString& contactUri() const { return m_contactUri; }

public slots:
    void handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent*) {
        PAV_USER_EVENT("handleLongPressEvent");
        if (m_contactUri.isEmpty() || m_contactUri == m_selfUri || m_groupUri.isEmpty()) {
            m_row->removeAllActionSets();
            return;
        }
        const QString name = m_contactManager ? m_contactManager->displayName(m_contactUri) : QString();
        if (m_row->actionSetCount() == 0) {
            auto* remove = new wm::rillwork::DeleteActionItem;
            remove->setObjectName(QStringLiteral("deleteAdminAction"));
            connect(remove, &wm::rillwork::DeleteActionItem::triggered, this,
                    &GroupAdminContactListItemRenderer::handleDeleteAdmin);
            auto* set = new wm::rillwork::ActionSet;
            set->add(remove);
            m_row->addActionSet(set);
            const QPointer<HighlightingListItem> row = m_row;
            iface::ObservableMonitor::create(
                [row] {
                    if (!row) return;
                    if (auto* action =
                            row->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("deleteAdminAction")))
                        action->setTitle(tr("Delete"));
                    LocaleManager::trackLocale();
                },
                set, QString(), false)
                ->evaluate();
        }
        m_row->actionSetAt(0)->setTitle(name);
    }

    void handleDeleteAdmin() {
        PAV_USER_EVENT("handleDeleteAdmin");
        if (m_groupManager && !m_contactUri.isEmpty() && m_contactUri != m_selfUri)
            m_groupManager->removeAdmin(m_groupUri, m_contactUri);
    }

private:
    void prv_loadAvatar() {
        if (m_contactUri.isEmpty() || !m_contactManager) return;
        m_row->setImage(m_avatarLoader.load(m_contactManager, m_contactUri));
    }

    HighlightingListItem* m_row;
    QSharedPointer<pav::GroupManager> m_groupManager;
    QString m_groupUri;
    QSharedPointer<pav::GroupContactManager> m_contactManager;
    GroupAvatarLoader m_avatarLoader;
    QString m_selfUri;
    iface::ObservableMonitor* m_avatarMonitor;
    QString m_contactUri;
};

}  // namespace

GroupAdminListItemProvider::GroupAdminListItemProvider(QSharedPointer<AllServices> services, QString groupUri,
                                                       QObject* parent)
    : wm::rillwork::ListItemProvider(parent), m_services(std::move(services)), m_groupUri(std::move(groupUri)) {}

wm::rillwork::VisualNode* GroupAdminListItemProvider::createItem(wm::rillwork::ListView*, const QString&) {
    const QSharedPointer<UiServices> ui = m_services->uiServices();
    auto* row = new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), true);
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    auto* renderer = new GroupAdminContactListItemRenderer(row, groups, m_groupUri, groups->groupContactManager(),
                                                           groups->groupGlobalsManager()->selfUri());
    auto* handler = new wm::rillwork::ContextMenuHandler(row);
    QObject::connect(handler, &wm::rillwork::ContextMenuHandler::populating, renderer,
                     &GroupAdminContactListItemRenderer::handleLongPressEvent);
    row->setContextMenuHandler(handler);
    row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
    return row;
}

void GroupAdminListItemProvider::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString&,
                                            const QVariantList&, const QVariant& data) {
    if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
}

}  // namespace pavui

#include "GroupAdminListItemProvider.moc"
