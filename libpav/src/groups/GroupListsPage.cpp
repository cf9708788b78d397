#include "pav/GroupList.h"

#include <boost/functional/hash.hpp>

namespace pav {
// Lists are told apart by their URI in the row model.
inline std::size_t hash_value(const GroupList& list) {
    return boost::hash_range(list.uri().utf16(), list.uri().utf16() + list.uri().size());
}
}  // namespace pav

#include "pavui/groups/GroupListsPage.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "iface/TableDataProvider.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupAddListSheet.h"
#include "pavui/groups/GroupListItemsPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

using Rows = iface::TableDataProvider<pav::GroupList>;

// Ends the delete of a list once its undo toast has gone: "Undo" restores the list, any other end
// sends the delete.
class SystemToastHandler : public QObject {
    Q_OBJECT
public:
    SystemToastHandler(QString listUri, QString groupUri, QSharedPointer<pav::GroupListsManager> lists)
        : m_listUri(std::move(listUri)), m_groupUri(std::move(groupUri)), m_lists(std::move(lists)) {}

signals:
    void toastResult(wm::system::SystemUiResult::Type type);

public slots:
    void handleToastResult(wm::system::SystemUiResult::Type type) {
        PAV_USER_EVENT("handleToastResult");
        m_lists->unhideLists(m_groupUri);
        if (type != wm::system::SystemUiResult::ButtonSelection) m_lists->deleteList(m_listUri);
        emit toastResult(type);
        deleteLater();
    }

private:
    QString m_listUri;
    QString m_groupUri;
    QSharedPointer<pav::GroupListsManager> m_lists;
};

}  // namespace

GroupListsPage::GroupListsPage(const PageContext& context, QString groupUri, BannerFactory bannerFactory)
    : GroupActivity(context.services->groupManager(), std::move(groupUri), context.navigation, context.activity, false,
                    true),
      m_services(context.services),
      m_groupManager(m_services->groupManager()),
      m_bannerFactory(std::move(bannerFactory)) {
    m_lists = m_groupManager->groupListsManager()->groupLists(this->groupUri());
    wm::rillwork::QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("GroupListsPage.qml"), this);
    document->setContextProperty(QStringLiteral("glp"), this);
    m_page = document->createRootObject<wm::rillwork::Page>();
    if (!m_page) return;
    if (m_bannerFactory) {
        auto* content = qobject_cast<wm::rillwork::Container*>(m_page->content());
        if (wm::rillwork::Control* banner = m_bannerFactory(this->navigationContext(), this->groupUri()))
            content ? content->insert(-1, banner) : banner->setParent(m_page);
    }
    const auto listsManager = m_groupManager->groupListsManager();
    const auto rows = Rows::create(iface::ObservableList<pav::GroupList>(m_lists.data()));
    rows->addColumn(QStringLiteral("name"), iface::MapUtil::bindMap<pav::GroupList, QVariant>(
                                                [](const pav::GroupList& list) { return QVariant(list.name()); }));
    rows->addColumn(QStringLiteral("numberOfItems"), iface::MapUtil::bindMap<pav::GroupList, QVariant>(
                                                         [this](const pav::GroupList& l) { return numberOfItems(l); }));
    rows->addColumn(QStringLiteral("showSplat"),
                    iface::MapUtil::bindMap<pav::GroupList, QVariant>(
                        [](const pav::GroupList& l) { return QVariant(l.isListUpdated()); }));
    rows->addColumn(QStringLiteral("showCommentSplat"),
                    iface::MapUtil::bindMap<pav::GroupList, QVariant>([listsManager](const pav::GroupList& l) {
                        const auto comments = listsManager->listComments(l.uri());
                        return QVariant(iface::ObservableList<pav::GroupListComment>(comments.data()).size() > 0);
                    }));
    auto* listView = prv_child<wm::rillwork::ListView>("listsList");
    if (listView) {
        listView->setDataModel(new pav::DataModelAdapter<QVariantMap>(iface::ObservableList<QVariantMap>(rows.data())));
        listView->setProperty("allowDelete", true);
        connect(listView, &wm::rillwork::ListView::triggered, this, &GroupListsPage::updateSelected);
        connect(listView, &wm::rillwork::ListView::activationChanged, this,
                &GroupListsPage::handleListActivationChanged);
    }
    if (auto* add = prv_child<wm::rillwork::AbstractActionItem>("addAction"))
        connect(add, &wm::rillwork::AbstractActionItem::triggered, this, &GroupListsPage::addClicked);
    // "Tap to start" on an empty page starts a list as the add action does.
    if (auto* start = prv_child<wm::rillwork::Button>("tapToStartButton"))
        connect(start, &wm::rillwork::Button::clicked, this, &GroupListsPage::addClicked);
    new iface::ObservableMonitor([this] { updateHeader(); }, m_page, QString());
}

GroupListsPage::~GroupListsPage() {
    m_groupManager->clearListsSplat(groupUri());
    m_addListSheet.reset();
    // The page and its rows go before the collections they read.
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* GroupListsPage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

QString GroupListsPage::title() const { return tr("Lists"); }

QVariant GroupListsPage::numberOfItems(const pav::GroupList& list) {
    auto it = m_itemListCache.find(list.uri());
    if (it == m_itemListCache.end())
        it = m_itemListCache.insert(list.uri(), m_groupManager->groupListsManager()->listItems(list.uri()));
    const int size = iface::ObservableList<pav::GroupListItem>(it.value().data()).size();
    return tr("%1").arg(size, 0, 10, QLatin1Char(' '));
}

void GroupListsPage::updateHeader() {
    const pav::Group group = m_groupManager->group(groupUri());
    if (auto* avatar = prv_child<wm::rillwork::ImageView>("avatar")) {
        const QString path = pav::GroupManager::groupIconPath(group);
        avatar->setImageSource(path.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(path) : QUrl(path));
    }
    if (auto* tapToStart = prv_child<wm::rillwork::Container>("tapToStartContainer"))
        tapToStart->setVisible(iface::ObservableList<pav::GroupList>(m_lists.data()).size() == 0);
}

GroupListDeleteCallback GroupListsPage::deleteCallback() {
    GroupListDeleteCallback callback;
    callback.receiver = this;
    callback.function = [this](const pav::GroupList& list) { deleteList(list); };
    return callback;
}

void GroupListsPage::deleteList(const pav::GroupList& list) {
    m_currentList = list;
    m_pendingDeleteUri = list.uri();
    deleteListClicked();
}

void GroupListsPage::addClicked() {
    PAV_USER_EVENT("addClicked");
    m_addListSheet.reset(new GroupAddListSheet(pageContext(m_services), m_lists, groupUri(), deleteCallback()),
                         &QObject::deleteLater);
}

// Rows outside the lists are ignored.
void GroupListsPage::updateSelected(QVariantList indexPath) {
    PAV_USER_EVENT("updateSelected");
    auto* listView = prv_child<wm::rillwork::ListView>("listsList");
    if (listView) listView->clearSelection();
    const int index = indexPath.value(0, -1).toInt();
    if (index < 0 || index >= m_lists->size()) return;
    const pav::GroupList list = m_lists->at(index);
    m_groupManager->groupListsManager()->clearListSplat(list.uri());
    navigationContext()->push(
        new GroupListItemsPage(pageContext(m_services), m_lists, groupUri(), list, deleteCallback(), false), true);
}

void GroupListsPage::handleListActivationChanged(QVariantList indexPath, bool selected) {
    PAV_USER_EVENT("handleListActivationChanged");
    if (!selected) return;
    const int index = indexPath.value(0, -1).toInt();
    if (index < 0 || index >= m_lists->size()) return;
    m_currentList = m_lists->at(index);
    if (auto* listView = prv_child<wm::rillwork::ListView>("listsList")) listView->clearSelection();
}

void GroupListsPage::deleteListClicked() {
    PAV_USER_EVENT("deleteListClicked");
    if (m_currentList.uri().isEmpty()) return;
    if (auto* add = prv_child<wm::rillwork::AbstractActionItem>("addAction")) add->setEnabled(false);
    if (auto* button = prv_child<wm::rillwork::Button>("tapToStartButton")) button->setVisible(false);
    if (auto* listView = prv_child<wm::rillwork::ListView>("listsList")) listView->setProperty("allowDelete", false);
    m_pendingDeleteUri = m_currentList.uri();
    const auto lists = m_groupManager->groupListsManager();
    lists->hideList(groupUri(), m_pendingDeleteUri);
    auto* handler = new SystemToastHandler(m_pendingDeleteUri, groupUri(), lists);
    connect(handler, &SystemToastHandler::toastResult, this, &GroupListsPage::handleGroupDeleteToastResult);
    if (activityContext())
        activityContext()->showSystemToast(tr("List deleted"), QUrl(), wm::system::SystemUiPosition::BottomCenter,
                                           tr("Undo"), {handler, &SystemToastHandler::handleToastResult},
                                           wm::system::SystemUiModality::Application);
}

void GroupListsPage::handleGroupDeleteToastResult(wm::system::SystemUiResult::Type) {
    PAV_USER_EVENT("handleGroupDeleteToastResult");
    if (auto* add = prv_child<wm::rillwork::AbstractActionItem>("addAction")) add->setEnabled(true);
    if (auto* button = prv_child<wm::rillwork::Button>("tapToStartButton")) button->setVisible(true);
    if (auto* listView = prv_child<wm::rillwork::ListView>("listsList")) listView->setProperty("allowDelete", true);
    m_pendingDeleteUri.clear();
}

}  // namespace pavui

#include "GroupListsPage.moc"
