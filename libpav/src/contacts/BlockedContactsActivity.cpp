#include "pavui/contacts/BlockedContactsActivity.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/GroupManager.h"
#include "pav/IgnoreManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/contacts/blockedContactsLists.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

namespace pavui {
namespace {

QString prv_typeName(const QVariant& element) { return QString::fromLatin1(element.typeName()); }

// A user's name and PIN.
class BlockedUserRenderer : public QObject {
public:
    BlockedUserRenderer(HighlightingListItem* row, QSharedPointer<pav::ContactManager> contacts)
        : QObject(row), m_contacts(std::move(contacts)), m_monitor([this, row] { prv_update(row); }, this, {}, false) {}

    void setData(const QVariant& data) {
        m_uri = data.toString();
        m_monitor.evaluate();
    }

private:
    void prv_update(HighlightingListItem* row) {
        const pav::Contact contact = m_contacts->contact(m_uri);
        row->setTitle(contact.name());
        row->setDescription(contact.pin().toUpper(), false);
    }

    QSharedPointer<pav::ContactManager> m_contacts;
    iface::ObservableMonitor m_monitor;
    QString m_uri;
};

// A group's name and the "(Group)" mark.
class BlockedGroupContactRenderer : public QObject {
public:
    explicit BlockedGroupContactRenderer(HighlightingListItem* row)
        : QObject(row),
          m_monitor(
              [row] {
                  row->setDescription(QObject::tr("(Group)"), false);
                  LocaleManager::trackLocale();
              },
              this, {}, false) {}

    void setData(const QVariant& data, HighlightingListItem* row) {
        row->setTitle(iface::MapUtil::variantTo<pav::Group>(data).name());
        m_monitor.evaluate();
    }

private:
    iface::ObservableMonitor m_monitor;
};

class BlockedListItemProvider : public wm::rillwork::ListItemProvider {
public:
    explicit BlockedListItemProvider(QSharedPointer<AllServices> services) : m_services(std::move(services)) {}

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString& type) override {
        const QSharedPointer<UiServices> ui = m_services->uiServices();
        auto* row = new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), true);
        row->setIconSource(QUrl(QStringLiteral("asset:///images/defaultAvatar.png")));
        if (type == QLatin1String("pav::Group")) {
            auto* renderer = new BlockedGroupContactRenderer(row);
            row->setAvatar([renderer, row](const QVariant& data) { renderer->setData(data, row); });
        } else {
            auto* renderer = new BlockedUserRenderer(row, m_services->pavServices()->contactManager());
            row->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
        }
        return row;
    }

    void updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString& type, const QVariantList&,
                    const QVariant& data) override {
        auto* row = qobject_cast<HighlightingListItem*>(item);
        if (!row) return;
        if (type == QLatin1String("pav::Contact"))
            row->updateAvatar(iface::MapUtil::variantTo<pav::Contact>(data).uri());
        else
            row->updateAvatar(data);
    }

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace

BlockedContactsActivity::BlockedContactsActivity(const PageContext& context)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///BlockedContactList.qml"))) {
    m_showListMonitor = iface::ObservableMonitor::create([this] { updateShowList(); }, this, QString(), false);
    m_actionSetMonitor = iface::ObservableMonitor::create([this] { updateActionSet(); }, this, QString(), false);
    m_currentList = iface::ObservableList<QVariant>(iface::ObservableListImpl<QVariant>::create());
    if (!m_page) return;
    if (wm::rillwork::ListView* list = prv_listView()) {
        auto* provider = new BlockedListItemProvider(m_services);
        provider->setParent(this);
        list->setListItemProvider(provider);
        m_typeMapper.reset(createItemTypeMapper(ItemTypeFunction()));
        list->setListItemTypeMapper(m_typeMapper.get());
        connect(list, &wm::rillwork::ListView::activationChanged, this, &BlockedContactsActivity::onActivationChanged);
        if (auto* remove = list->multiSelectHandler()->findChild<wm::rillwork::AbstractActionItem*>(
                QStringLiteral("removeMultiBlocked")))
            connect(remove, &wm::rillwork::AbstractActionItem::triggered, this,
                    &BlockedContactsActivity::onRemoveMultipleClicked);
    }
    if (auto* remove = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("removeAction")))
        connect(remove, &wm::rillwork::AbstractActionItem::triggered, this, &BlockedContactsActivity::onRemoveClicked);
    if (auto* toggle = m_page->findChild<wm::rillwork::OptionList*>(QStringLiteral("toggleView")))
        connect(toggle, &wm::rillwork::OptionList::selectedIndexChanged, this, &BlockedContactsActivity::switchView);
    switchView(0);
}

BlockedContactsActivity::~BlockedContactsActivity() {
    if (wm::rillwork::ListView* list = prv_listView()) list->setListItemTypeMapper(nullptr);
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

wm::rillwork::ListView* BlockedContactsActivity::prv_listView() const {
    return m_page ? m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("listView")) : nullptr;
}

int BlockedContactsActivity::prv_view() const {
    auto* toggle = m_page ? m_page->findChild<wm::rillwork::SegmentedControl*>(QStringLiteral("toggleView")) : nullptr;
    return toggle ? toggle->selectedIndex() : -1;
}

void BlockedContactsActivity::switchView(int selectedIndex) {
    wm::rillwork::ListView* list = prv_listView();
    if (list && list->dataModel()) list->dataModel()->deleteLater();
    // An entry of another view is unblocked by that view's list only: the choice goes with it.
    prv_choose(QVariant());
    m_currentList = blockedEntries(selectedIndex, blockedSources(m_services));
    m_showListMonitor->evaluate();
    if (list) list->setDataModel(new pav::DataModelAdapter<QVariant>(m_currentList, this));
}

void BlockedContactsActivity::prv_choose(const QVariant& element) {
    m_selected = element;
    if (m_page) m_page->setProperty("hasChoice", element.isValid());
    m_actionSetMonitor->evaluate();
}

void BlockedContactsActivity::updateShowList() {
    const bool show = m_currentList.size() > 0;
    if (m_page) m_page->setProperty("showList", show);
}

void BlockedContactsActivity::updateActionSet() {
    auto* actionSet = m_page ? m_page->findChild<wm::rillwork::ActionSet*>(QStringLiteral("actionSet")) : nullptr;
    if (!actionSet) return;
    const QString type = prv_typeName(m_selected);
    if (type == QLatin1String("pav::Contact")) {
        const pav::Contact contact = iface::MapUtil::variantTo<pav::Contact>(m_selected);
        actionSet->setTitle(contact.name());
        actionSet->setSubtitle(contact.pin().toUpper());
    } else if (type == QLatin1String("pav::Group")) {
        actionSet->setTitle(iface::MapUtil::variantTo<pav::Group>(m_selected).name());
        actionSet->setSubtitle(tr("(Group)"));
    } else {
        const pav::Contact contact = m_services->pavServices()->contactManager()->contact(m_selected.toString());
        actionSet->setTitle(contact.name());
        actionSet->setSubtitle(contact.pin().toUpper());
    }
}

void BlockedContactsActivity::onActivationChanged(QVariantList indexPath, bool active) {
    wm::rillwork::ListView* list = prv_listView();
    if (!active || !list || !list->dataModel()) {
        m_actionSetMonitor->evaluate();
        return;
    }
    // The row tapped is the one Unblock takes; it stays marked so the user sees which. While rows
    // are being marked for several, the tap marks them itself.
    if (!list->multiSelectHandler()->isActive()) {
        list->clearSelection();
        list->select(indexPath);
    }
    prv_choose(list->dataModel()->data(indexPath));
}

void BlockedContactsActivity::unblock(const QVariant& element) {
    const QString type = prv_typeName(element);
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (type == QLatin1String("pav::Contact")) {
        PAV_USER_EVENT("unignore contact update");
        pav->contactManager()->unblockRecentUpdates(iface::MapUtil::variantTo<pav::Contact>(element).uri());
    } else if (type == QLatin1String("pav::Group")) {
        PAV_USER_EVENT("unignore group");
        m_services->groupManager()->setIgnoreUpdatesForThisGroup(iface::MapUtil::variantTo<pav::Group>(element).uri(),
                                                                 false);
    } else if (!element.isValid()) {
        // Nothing was activated: nothing to unblock.
        return;
    } else {
        switch (prv_view()) {
        case 0:
            PAV_USER_EVENT("unignore contact");
            pav->ignoreManager()->unignore(element.toString());
            break;
        case 1:
            PAV_USER_EVENT("unignore application");
            pav->socialPlatformManager()->unignorePlatformUser(element.toString());
            break;
        default: PAV_LOG(pav::LogFilter::Warning) << "Unrecognized index"; break;
        }
    }
}

void BlockedContactsActivity::onRemoveClicked() {
    PAV_USER_EVENT("onRemoveClicked");
    if (!m_selected.isValid()) return;
    unblock(m_selected);
    // Unblocked, it leaves the list: nothing is chosen until the next tap.
    prv_choose(QVariant());
    if (activityContext()) activityContext()->showSystemToast(tr("Removed from blocked list."));
}

void BlockedContactsActivity::onRemoveMultipleClicked() {
    PAV_USER_EVENT("onRemoveMultipleClicked");
    wm::rillwork::ListView* list = prv_listView();
    if (!list || !list->dataModel()) return;
    const QVariantList selection = list->selectionList();
    QVariantList elements;
    for (const QVariant& path : selection) elements << list->dataModel()->data(path.toList());
    for (const QVariant& element : elements) unblock(element);
    if (!activityContext()) return;
    if (selection.size() > 1)
        activityContext()->showSystemToast(tr("%n items removed from blocked list.", nullptr, selection.size()));
    else
        activityContext()->showSystemToast(tr("Removed from blocked list."));
}

}  // namespace pavui
