#include "pavui/groups/GroupListItemsPage.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/GroupAddListItemSheet.h"
#include "pavui/groups/GroupListCommentsPage.h"
#include "pavui/groups/GroupListItemsListItem.h"
#include "pavui/groups/groupListItemsModel.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

const int st_submitKey = 7;

struct SortRow {
    const char* value;
    const char* text;
};
const SortRow st_sorts[] = {
    {"DATEADDED", QT_TRANSLATE_NOOP("pavui::GroupListItemsPage", "Date Added")},
    {"DUEDATE", QT_TRANSLATE_NOOP("pavui::GroupListItemsPage", "Due Date")},
    {"PRIORITY", QT_TRANSLATE_NOOP("pavui::GroupListItemsPage", "Priority")},
    {"CATEGORY", QT_TRANSLATE_NOOP("pavui::GroupListItemsPage", "Category")},
    {"ASSIGNTO", QT_TRANSLATE_NOOP("pavui::GroupListItemsPage", "Assigned To")},
};

// Commits the delete of a list once its undo toast has ended.
class SystemToastHandler : public QObject {
    Q_OBJECT
public:
    SystemToastHandler(QString listUri, QString groupUri, QSharedPointer<pav::GroupListsManager> lists)
        : m_listUri(std::move(listUri)), m_groupUri(std::move(groupUri)), m_lists(std::move(lists)) {}

public slots:
    // "Undo" brings the list back; any other end deletes it.
    void handleToastResult(wm::system::SystemUiResult::Type type) {
        PAV_USER_EVENT("handleToastResult");
        if (type == wm::system::SystemUiResult::ButtonSelection)
            m_lists->unhideLists(m_groupUri);
        else
            m_lists->deleteList(m_listUri);
        deleteLater();
    }

private:
    QString m_listUri;
    QString m_groupUri;
    QSharedPointer<pav::GroupListsManager> m_lists;
};

}  // namespace

GroupListItemsPage::GroupListItemsPage(const PageContext& context, pav::GroupListsManager::ListView::Handle groupLists,
                                       QString groupUri, pav::GroupList list, GroupListDeleteCallback deleteCallback,
                                       bool toastOnRemoval)
    : GroupActivity(context.services->groupManager(), groupUri, context.navigation, context.activity, toastOnRemoval,
                    true),
      m_services(context.services),
      m_groupManager(m_services->groupManager()),
      m_groupLists(std::move(groupLists)),
      m_list(std::move(list)),
      m_deleteCallback(std::move(deleteCallback)),
      m_globalsManager(m_services->pavServices()->globalsManager()) {
    m_items = m_groupManager->groupListsManager()->listItems(m_list.uri());
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupListItemsPage.qml"));
    if (!m_page) return;

    m_input = new SmartTextArea([](const QString&) { return false; }, textBounds::listItem, nullptr, 0);
    m_input->setObjectName(QStringLiteral("item"));
    m_input->setSubmitKey(st_submitKey);
    if (auto* container = prv_child<wm::rillwork::Container>("addContainer"))
        container->add(m_input);
    else
        m_input->setParent(m_page);
    connect(m_input->input(), &wm::rillwork::TextInputProperties::submitted, this,
            &GroupListItemsPage::addEmptyClicked);

    m_counts = std::make_unique<GroupListItemCounts>(iface::ObservableList<pav::GroupListItem>(m_items.data()),
                                                     groupListItemFacts(m_services));

    if (auto* filters = prv_child<wm::rillwork::DropDown>("filterByRadioGroup")) {
        filters->setSelectedIndex(2);
        connect(filters, &wm::rillwork::DropDown::selectedIndexChanged, this,
                qOverload<int>(&GroupListItemsPage::setListDataModel));
    }
    m_filter = AllItems;
    if (auto* sorts = prv_child<wm::rillwork::DropDown>("sortByRadioGroup")) {
        sorts->setSelectedIndex(0);
        connect(sorts, &wm::rillwork::DropDown::selectedIndexChanged, this,
                qOverload<int>(&GroupListItemsPage::setListDataModel));
    }
    auto* itemsList = prv_child<wm::rillwork::ListView>("itemsList");
    if (itemsList)
        itemsList->setListItemProvider(new GroupListItemsListItemManager(
            m_services, this->navigationContext(), this->activityContext(), nullptr, m_list, this->groupUri()));
    setListDataModel();

    if (itemsList) connect(itemsList, &wm::rillwork::ListView::triggered, this, &GroupListItemsPage::showItemDetails);
    if (auto* button = prv_child<wm::rillwork::Button>("addItemButton"))
        connect(button, &wm::rillwork::Button::clicked, this, &GroupListItemsPage::addEmptyClicked);
    using wm::rillwork::AbstractActionItem;
    if (auto* action = prv_child<AbstractActionItem>("addAction"))
        connect(action, &AbstractActionItem::triggered, this, &GroupListItemsPage::addClicked);
    if (auto* action = prv_child<AbstractActionItem>("commentsAction"))
        connect(action, &AbstractActionItem::triggered, this, &GroupListItemsPage::commentsClicked);
    if (auto* action = prv_child<AbstractActionItem>("deleteListAction"))
        connect(action, &AbstractActionItem::triggered, this, &GroupListItemsPage::deleteListClicked);
    if (auto* shortcut = prv_child<wm::rillwork::AbstractShortcut>("editShortcut"))
        connect(shortcut, &wm::rillwork::AbstractShortcut::triggered, m_input.data(), &SmartTextArea::requestFocus);

    new iface::ObservableMonitor([this] { checkListDeleted(); }, m_page, QString());
    new iface::ObservableMonitor([this] { updateView(); }, m_page, QString());
}

GroupListItemsPage::~GroupListItemsPage() {
    m_groupManager->groupListsManager()->clearListSplat(m_list.uri());
    m_itemSheet.reset();
    // The page and its monitors go before the lists they read.
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* GroupListItemsPage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

QString GroupListItemsPage::title() const { return tr("Lists"); }

void GroupListItemsPage::handleGroupDeleted() {
    PAV_USER_EVENT("handleGroupDeleted");
    if (m_itemSheet) m_itemSheet->closeSheet();
}

void GroupListItemsPage::setListDataModel(int) { setListDataModel(); }

void GroupListItemsPage::setListDataModel() {
    if (auto* filters = prv_child<wm::rillwork::DropDown>("filterByRadioGroup"))
        m_filter = groupListItemFilterMode(filters->selectedValue().toString(), m_filter);
    updateView();
    auto* sorts = prv_child<wm::rillwork::DropDown>("sortByRadioGroup");
    auto* itemsList = prv_child<wm::rillwork::ListView>("itemsList");
    if (!sorts || !itemsList) return;
    wm::rillwork::DataModel* model = groupListItemsModel(iface::ObservableList<pav::GroupListItem>(m_items.data()),
                                                         sorts->selectedValue().toString(), m_filter,
                                                         groupListItemFacts(m_services), LocaleManager::instance());
    if (!model) return;
    // The replaced model and its maps go once the view holds the new one.
    wm::rillwork::DataModel* old = itemsList->dataModel();
    itemsList->setDataModel(model);
    delete old;
}

void GroupListItemsPage::updateView() {
    if (!m_page) return;
    m_page->setProperty("titleText", m_list.name());
    if (m_input) m_input->setHintText(tr("Add new item"));
    auto* action = prv_child<wm::rillwork::ActionItem>("deleteCompletedItemsAction");
    if (m_counts->offersDeleteCompleted(m_filter)) {
        if (!action) {
            action = new wm::rillwork::ActionItem;
            action->setObjectName(QStringLiteral("deleteCompletedItemsAction"));
            action->setTitle(tr("Delete Completed Items"));
            action->setImageSource(QUrl(QStringLiteral("asset:///images/SentRequestActivity/actionCancel.png")));
            connect(action, &wm::rillwork::ActionItem::triggered, this,
                    &GroupListItemsPage::deleteCompletedItemsClicked);
            m_page->addAction(action, wm::rillwork::ActionBarPlacement::Default);
        }
    } else if (action) {
        m_page->removeAction(action);
        delete action;
    }
    m_items = m_groupManager->groupListsManager()->listItems(m_list.uri());
    const bool empty = iface::ObservableList<pav::GroupListItem>(m_items.data()).size() == 0;
    if (auto* tapToStart = prv_child<wm::rillwork::Container>("tapToStartContainer")) tapToStart->setVisible(empty);
    if (auto* itemsList = prv_child<wm::rillwork::ListView>("itemsList")) itemsList->setVisible(!empty);
    if (auto* noneShown = prv_child<wm::rillwork::Label>("noneShownLabel")) {
        noneShown->setText(prv_noneShownText(m_filter));
        noneShown->setVisible(!empty && m_counts->items(m_filter).size() == 0);
    }
    if (auto* filters = prv_child<wm::rillwork::DropDown>("filterByRadioGroup")) {
        for (int i = 0; i < filters->count(); ++i) {
            const QString text = m_counts->optionText(filters->at(i)->value().toString());
            if (!text.isNull()) filters->at(i)->setText(text);
        }
    }
    if (auto* sorts = prv_child<wm::rillwork::DropDown>("sortByRadioGroup")) {
        for (int i = 0; i < sorts->count(); ++i)
            for (const SortRow& row : st_sorts)
                if (sorts->at(i)->value().toString() == QLatin1String(row.value)) sorts->at(i)->setText(tr(row.text));
    }
    LocaleManager::trackLocale();
}

QString GroupListItemsPage::prv_noneShownText(int mode) {
    switch (mode) {
    case OutstandingItems: return tr("Nothing is left to do: every item is complete or deleted.");
    case CompletedItems: return tr("No item is complete yet.");
    case DeletedItems: return tr("No item has been deleted.");
    case ItemsAssignedToMe: return tr("No item is assigned to you.");
    default: return QString();
    }
}

void GroupListItemsPage::checkListDeleted() {
    if (m_deletingList) return;
    const iface::ObservableList<pav::GroupList> lists(m_groupLists.data());
    for (int i = 0, n = lists.size(); i < n; ++i)
        if (lists.at(i).uri() == m_list.uri()) return;
    if (m_itemSheet) m_itemSheet->closeSheet();
    finishWithToast(tr("The list \"%1\" was deleted.").arg(m_list.name()), wm::system::SystemUiPosition::MiddleCenter,
                    QString(), {});
}

void GroupListItemsPage::addEmptyClicked() {
    PAV_USER_EVENT("addEmptyClicked");
    if (!m_input) return;
    const QString text = m_input->text();
    if (text.trimmed().isEmpty()) {
        addClicked();
        return;
    }
    pav::GroupListItem item;
    item.setItemName(text);
    item.setStatus(QStringLiteral("Pending"));
    m_groupManager->groupListsManager()->createListItem(item, m_list.uri());
    m_input->setText(QString(), false);
}

void GroupListItemsPage::addClicked() {
    PAV_USER_EVENT("addClicked");
    m_itemSheet.reset(
        new GroupAddListItemSheet(m_services, activityContext(), groupUri(), m_list, false, pav::GroupListItem()),
        &QObject::deleteLater);
    connect(m_itemSheet.data(), &GroupAddListItemSheet::closed, this, &GroupListItemsPage::onAddListItemClosed);
}

void GroupListItemsPage::showItemDetails(QVariantList indexPath) {
    PAV_USER_EVENT("showItemDetails");
    auto* itemsList = prv_child<wm::rillwork::ListView>("itemsList");
    if (!itemsList || !itemsList->dataModel()) return;
    const auto item = iface::MapUtil::variantTo<pav::GroupListItem>(itemsList->dataModel()->data(indexPath));
    if (!item.isDeleted()) {
        m_itemSheet.reset(new GroupAddListItemSheet(m_services, activityContext(), groupUri(), m_list, true, item),
                          &QObject::deleteLater);
        connect(m_itemSheet.data(), &GroupAddListItemSheet::closed, this, &GroupListItemsPage::onAddListItemClosed);
    }
    itemsList->clearSelection();
}

void GroupListItemsPage::onAddListItemClosed() {
    PAV_USER_EVENT("onAddListItemClosed");
    m_itemSheet.reset();
}

void GroupListItemsPage::commentsClicked() {
    PAV_USER_EVENT("commentsClicked");
    const SpNavigationContext navigation = navigationContext();
    auto* comments = new GroupListCommentsPage(PageContext{navigation, activityContext(), m_services}, m_groupLists,
                                               m_list, groupUri(), false, m_deleteCallback);
    // The comments take this page's place.
    navigation->replaceTop(comments, true);
}

void GroupListItemsPage::deleteCompletedItemsClicked() {
    PAV_USER_EVENT("deleteCompletedItemsClicked");
    const auto& completed = m_counts->items(CompletedItems);
    QStringList ids;
    for (int i = 0, n = completed.size(); i < n; ++i) ids << completed.at(i).itemId();
    const auto lists = m_groupManager->groupListsManager();
    for (const QString& id : ids) lists->deleteListItem(id, false, m_list.uri());
}

void GroupListItemsPage::deleteListClicked() {
    PAV_USER_EVENT("deleteListClicked");
    m_deletingList = true;
    if (m_deleteCallback.isUsable()) {
        m_deleteCallback.function(m_list);
        finish();
        return;
    }
    const auto lists = m_groupManager->groupListsManager();
    lists->hideList(groupUri(), m_list.uri());
    auto* handler = new SystemToastHandler(m_list.uri(), groupUri(), lists);
    finishWithToast(tr("List deleted"), wm::system::SystemUiPosition::MiddleCenter, tr("Undo"),
                    {handler, &SystemToastHandler::handleToastResult});
}

}  // namespace pavui

#include "GroupListItemsPage.moc"
