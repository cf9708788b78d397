#include "pavui/groups/GroupAddListItemSheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/GroupListAssignToDialog.h"
#include "pavui/groups/GroupListNewCategoryDialog.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/ValueControls.h"

#include <QtCore/QMap>

#include <algorithm>

namespace pavui {

namespace {

const QString st_unassigned = QStringLiteral("unassigned");

// A free-text assignee: its URI and display name are the typed name.
pav::GroupContact freeText(const QString& name) {
    pav::GroupContact contact;
    contact.setUri(name);
    contact.setDisplayName(name);
    return contact;
}

void addOption(wm::rillwork::DropDown* dropDown, const QString& text, const QVariant& value) {
    auto* option = new wm::rillwork::Option;
    option->setText(text);
    option->setValue(value);
    dropDown->add(option);
}

}  // namespace

GroupAddListItemSheet::GroupAddListItemSheet(QSharedPointer<AllServices> services,
                                             QSharedPointer<ActivityContext> activityContext, QString groupUri,
                                             pav::GroupList list, bool isEdit, pav::GroupListItem item)
    : m_services(std::move(services)),
      m_activityContext(std::move(activityContext)),
      m_groupManager(m_services->groupManager()),
      m_groupUri(std::move(groupUri)),
      m_list(std::move(list)),
      m_isEdit(isEdit),
      m_storedItem(item),
      m_item(std::move(item)) {
    const auto listsManager = m_groupManager->groupListsManager();
    m_group = m_groupManager->groups();
    m_members = m_groupManager->groupContactManager()->memberGroupContacts(m_groupUri);
    m_lists = listsManager->groupLists(m_groupUri);
    m_items = listsManager->listItems(m_list.uri());

    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///GroupAddListItemSheet.qml"), this);
    if (!m_sheet) return;
    m_page = m_sheet->content();
    if (auto* add = prv_child<wm::rillwork::AbstractActionItem>("addButton"))
        connect(add, &wm::rillwork::AbstractActionItem::triggered, this, &GroupAddListItemSheet::addButtonClicked);

    m_name = new SmartTextArea([](const QString&) { return false; }, textBounds::listItem, nullptr);
    m_name->setObjectName(QStringLiteral("item"));
    m_name->setHintText(tr("Item"));
    if (auto* container = prv_child<wm::rillwork::Container>("itemContainer"))
        container->add(m_name);
    else
        m_name->setParent(m_sheet);

    if (auto* lists = prv_child<wm::rillwork::DropDown>("listDropDown")) lists->setVisible(m_isEdit);
    if (auto* title = prv_child<wm::rillwork::Label>("listTitle")) title->setVisible(!m_isEdit);
    auto* picker = prv_child<wm::rillwork::DateTimePicker>("dueDatePicker");
    if (picker) picker->setValue(QDateTime::currentDateTimeUtc());

    if (m_isEdit) {
        auto* toggle = prv_child<wm::rillwork::ToggleButton>("assignDueDateToggle");
        if (m_item.dueDate() != 0) {
            if (toggle) toggle->setChecked(true);
            if (picker) picker->setValue(QDateTime::fromSecsSinceEpoch(m_item.dueDate(), Qt::UTC));
        } else if (toggle) {
            toggle->setChecked(false);
        }
        if (m_page && m_item.status() == QLatin1String("Pending")) {
            auto* action = new wm::rillwork::ActionItem;
            action->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_done.png")));
            action->setTitle(tr("Mark Complete"));
            connect(action, &wm::rillwork::ActionItem::triggered, this, &GroupAddListItemSheet::markComplete);
            m_page->addAction(action, wm::rillwork::ActionBarPlacement::OnBar);
        } else if (m_page && m_item.status() == QLatin1String("Completed") && !m_item.isDeleted()) {
            // A completed item can be opened again here, as from its row.
            auto* action = new wm::rillwork::ActionItem;
            action->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_mark_as_outstanding.png")));
            action->setTitle(tr("Mark Incomplete"));
            connect(action, &wm::rillwork::ActionItem::triggered, this, &GroupAddListItemSheet::markIncomplete);
            m_page->addAction(action, wm::rillwork::ActionBarPlacement::OnBar);
        }
        if (m_page && !m_item.isDeleted()) {
            auto* action = new wm::rillwork::ActionItem;
            action->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_remove.png")));
            action->setTitle(tr("Delete Item"));
            connect(action, &wm::rillwork::ActionItem::triggered, this, &GroupAddListItemSheet::deleteItem);
            m_page->addAction(action, wm::rillwork::ActionBarPlacement::OnBar);
        }
        if (auto* add = prv_child<wm::rillwork::AbstractActionItem>("addButton")) add->setEnabled(false);
        m_name->setText(m_item.itemName(), false);
        if (m_item.isUpdated()) listsManager->clearItemSplat(m_item.itemId(), m_list.uri());
    }

    m_sheet->open();
    m_name->requestFocus();
    // The first run before the selection slots are connected: its selections change nothing.
    (new iface::ObservableMonitor([this] { refresh(); }, this, QString(), false))->evaluate();

    using wm::rillwork::OptionList;
    if (auto* d = prv_child<OptionList>("categoryDropDown"))
        connect(d, &OptionList::selectedIndexChanged, this, &GroupAddListItemSheet::categorySelectionChange);
    if (auto* d = prv_child<OptionList>("priorityDropDown"))
        connect(d, &OptionList::selectedIndexChanged, this, &GroupAddListItemSheet::prioritySelectionChange);
    if (auto* d = prv_child<OptionList>("assignToDropDown"))
        connect(d, &OptionList::selectedIndexChanged, this, &GroupAddListItemSheet::assignToSelectionChange);
    if (auto* d = prv_child<OptionList>("listDropDown"))
        connect(d, &OptionList::selectedIndexChanged, this, &GroupAddListItemSheet::listSelectionChange);
    if (auto* toggle = prv_child<wm::rillwork::AbstractToggleButton>("assignDueDateToggle"))
        connect(toggle, &wm::rillwork::AbstractToggleButton::checkedChanged, this,
                &GroupAddListItemSheet::assignDueDateToggleCheckedChanged);
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &GroupAddListItemSheet::closed);
    connect(m_name.data(), &SmartTextArea::textChanging, this, &GroupAddListItemSheet::itemNameChanging);
    if (picker)
        connect(picker, &wm::rillwork::DateTimePicker::valueChanged, this, &GroupAddListItemSheet::dueDateChanged);
    if (auto* shortcut = prv_child<wm::rillwork::AbstractShortcut>("editShortcut"))
        connect(shortcut, &wm::rillwork::AbstractShortcut::triggered, m_name.data(), &SmartTextArea::requestFocus);
}

GroupAddListItemSheet::~GroupAddListItemSheet() {
    // The caller drops the sheet from its closed slot: no second call.
    if (m_sheet) m_sheet->disconnect();
}

template <class T>
T* GroupAddListItemSheet::prv_child(const char* name) const {
    return m_sheet ? m_sheet->findChild<T*>(QLatin1String(name)) : nullptr;
}

void GroupAddListItemSheet::closeSheet() {
    if (m_assignToDialog) m_assignToDialog->close();
    if (m_newCategoryDialog) m_newCategoryDialog->close();
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

QStringList GroupAddListItemSheet::categoryOptions(const QString& extra) {
    QStringList options;
    const iface::ObservableList<pav::GroupListItem> items(m_items.data());
    for (int i = 0, n = items.size(); i < n; ++i) {
        const QString category = items.at(i).category();
        if (!category.isEmpty() && !options.contains(category)) options << category;
    }
    if (!extra.isEmpty() && !options.contains(extra)) options << extra;
    std::sort(options.begin(), options.end());
    options.insert(0, tr("New Category"));
    options.insert(1, tr("<None>"));
    return options;
}

QList<pav::GroupContact> GroupAddListItemSheet::assigneeOptions(const pav::GroupContact& extra) {
    static pav::GroupContact st_add, st_none;
    st_add.setDisplayName(tr("Add new..."));
    st_none.setDisplayName(tr("Not Assigned"));
    st_none.setUri(st_unassigned);
    QMap<QString, pav::GroupContact> byUri;
    for (int i = 0, n = m_members.size(); i < n; ++i) byUri.insert(m_members.at(i).uri(), m_members.at(i));
    const iface::ObservableList<pav::GroupListItem> items(m_items.data());
    for (int i = 0, n = items.size(); i < n; ++i) {
        const pav::GroupListItem item = items.at(i);
        if (item.assignedToContactUri().isEmpty() && !item.assignedToString().isEmpty())
            byUri.insert(item.assignedToString(), freeText(item.assignedToString()));
    }
    QList<pav::GroupContact> options = byUri.values();
    if (!extra.uri().isEmpty()) options << extra;
    std::stable_sort(options.begin(), options.end(),
                     [](const pav::GroupContact& a, const pav::GroupContact& b) { return a.name() < b.name(); });
    options.insert(0, st_add);
    options.insert(1, st_none);
    return options;
}

void GroupAddListItemSheet::prv_fillCategories(const QStringList& options) {
    auto* dropDown = prv_child<wm::rillwork::DropDown>("categoryDropDown");
    if (!dropDown) return;
    dropDown->removeAll();
    for (const QString& option : options) addOption(dropDown, option, option);
}

void GroupAddListItemSheet::prv_fillAssignees(const QList<pav::GroupContact>& options) {
    m_assignees = options;
    auto* dropDown = prv_child<wm::rillwork::DropDown>("assignToDropDown");
    if (!dropDown) return;
    dropDown->removeAll();
    const auto contacts = m_groupManager->groupContactManager();
    for (const pav::GroupContact& contact : options) {
        const QString shown = contact.uri().isEmpty() ? QString() : contacts->displayName(contact.uri());
        addOption(dropDown, shown.isEmpty() ? contact.name() : shown, contact.uri());
    }
}

void GroupAddListItemSheet::prv_setActionTitles() {
    if (!m_page) return;
    auto* first = m_page->actionAt(0);
    auto* second = m_page->actionAt(1);
    const bool pending = m_item.status() == QLatin1String("Pending");
    if (m_item.status() == QLatin1String("Completed") && !m_item.isDeleted()) {
        if (first) first->setTitle(tr("Mark Incomplete"));
        if (second) second->setTitle(tr("Delete Item"));
    } else if (pending && m_item.isDeleted()) {
        if (first) first->setTitle(tr("Mark Complete"));
    } else if (pending) {
        if (first) first->setTitle(tr("Mark Complete"));
        if (second) second->setTitle(tr("Delete Item"));
    }
}

QString GroupAddListItemSheet::prv_assigneeKey() const {
    return m_item.assignedToContactUri().isEmpty() ? m_item.assignedToString() : m_item.assignedToContactUri();
}

pav::GroupList GroupAddListItemSheet::prv_chosenList() const {
    auto* dropDown = prv_child<wm::rillwork::DropDown>("listDropDown");
    const int index = dropDown ? dropDown->selectedIndex() : -1;
    return index >= 0 && index < m_listOptions.size() ? m_listOptions.at(index) : pav::GroupList();
}

void GroupAddListItemSheet::refresh() {
    const iface::ObservableList<pav::GroupListItem> items(m_items.data());
    for (int i = 0, n = items.size(); i < n; ++i) {
        if (items.at(i).itemId() != m_storedItem.itemId()) continue;
        m_storedItem = items.at(i);
        break;
    }
    auto* titleBar = prv_child<wm::rillwork::TitleBar>("titleBar");
    auto* add = prv_child<wm::rillwork::AbstractActionItem>("addButton");
    if (m_isEdit) {
        if (titleBar) titleBar->setTitle(tr("Item Details"));
        if (add) add->setTitle(tr("Save"));
        m_listOptions.clear();
        const iface::ObservableList<pav::GroupList> lists(m_lists.data());
        for (int i = 0, n = lists.size(); i < n; ++i) m_listOptions << lists.at(i);
        if (m_listOptions.isEmpty()) m_listOptions << m_list;
        if (auto* dropDown = prv_child<wm::rillwork::DropDown>("listDropDown")) {
            dropDown->removeAll();
            for (const pav::GroupList& list : m_listOptions) addOption(dropDown, list.name(), pav::variantOf(list));
            // By URI: the list handed in may be an older copy (its marks), still the same list.
            for (int i = 0; i < m_listOptions.size(); ++i)
                if (m_listOptions.at(i).uri() == m_list.uri()) dropDown->setSelectedIndex(i);
        }
    } else {
        if (titleBar) titleBar->setTitle(tr("Add Item"));
        if (add) add->setTitle(tr("Add"));
    }
    prv_fillCategories(categoryOptions(QString()));
    prv_fillAssignees(assigneeOptions(pav::GroupContact()));
    auto* categories = prv_child<wm::rillwork::DropDown>("categoryDropDown");
    auto* priorities = prv_child<wm::rillwork::DropDown>("priorityDropDown");
    auto* assignees = prv_child<wm::rillwork::DropDown>("assignToDropDown");
    if (!m_isEdit) {
        for (auto* dropDown : {priorities, assignees, categories})
            if (dropDown) dropDown->setSelectedIndex(1);
        LocaleManager::trackLocale();
        return;
    }
    const auto contacts = m_groupManager->groupContactManager();
    if (auto* label = prv_child<wm::rillwork::Label>("createdBy")) {
        QString name = contacts->displayName(contacts->groupContact(m_item.creatorUri()).uri());
        if (name.isEmpty()) name = m_item.creatorString();
        label->setTextFormat(wm::rillwork::TextFormat::Plain);
        label->setText(tr("Added by:  %1").arg(name));
        label->setVisible(!name.isEmpty());
    }
    if (auto* label = prv_child<wm::rillwork::Label>("lastEditedBy")) {
        QString name = contacts->groupContact(m_item.lastEditorUri()).name();
        if (name.isEmpty()) name = m_item.lastEditorString();
        label->setTextFormat(wm::rillwork::TextFormat::Plain);
        label->setText(tr("Last edited by:  %1").arg(name));
        label->setVisible(!name.isEmpty());
    }
    prv_setActionTitles();
    if (categories) {
        if (m_item.category().isEmpty()) {
            categories->setSelectedIndex(1);
        } else {
            for (int i = 0; i < categories->count(); ++i) {
                if (categories->at(i)->text().compare(m_item.category(), Qt::CaseInsensitive) != 0) continue;
                categories->setSelectedIndex(i);
                break;
            }
        }
    }
    if (assignees) {
        const QString key = prv_assigneeKey();
        if (key.isEmpty()) {
            assignees->setSelectedIndex(1);
        } else {
            for (int i = 0; i < m_assignees.size(); ++i) {
                if (m_assignees.at(i).uri().compare(key, Qt::CaseInsensitive) != 0) continue;
                assignees->setSelectedIndex(i);
                break;
            }
        }
    }
    if (priorities) {
        const QString priority = m_item.priority();
        priorities->setSelectedIndex(priority.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0      ? 0
                                     : priority.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0 ? 1
                                                                                                           : 2);
    }
    prv_setActionTitles();
    LocaleManager::trackLocale();
}

void GroupAddListItemSheet::updateAddButton() {
    auto* add = prv_child<wm::rillwork::AbstractActionItem>("addButton");
    auto* priorities = prv_child<wm::rillwork::DropDown>("priorityDropDown");
    auto* first = m_isEdit && m_page ? m_page->actionAt(0) : nullptr;
    if (!m_item.itemName().isEmpty() && priorities && priorities->selectedIndex() >= 0) {
        if (!m_isEdit) {
            if (add) add->setEnabled(true);
            return;
        }
        if (first) first->setEnabled(true);
        const pav::GroupList chosen = prv_chosenList();
        const bool moved = !chosen.uri().isEmpty() && chosen.uri() != m_list.uri();
        if (add) add->setEnabled(moved || m_item != m_storedItem);
        return;
    }
    if (add) add->setEnabled(false);
    if (first) first->setEnabled(false);
}

void GroupAddListItemSheet::itemNameChanging(QString text) {
    m_item.setItemName(text);
    updateAddButton();
}

void GroupAddListItemSheet::prioritySelectionChange(int index) {
    PAV_USER_EVENT("prioritySelectionChange");
    static const char* const priorities[] = {"Low", "Normal", "High"};
    m_item.setPriority(QLatin1String(index >= 0 && index <= 2 ? priorities[index] : "Normal"));
    updateAddButton();
}

void GroupAddListItemSheet::categorySelectionChange(int index) {
    PAV_USER_EVENT("categorySelectionChange");
    if (index < 0) return;
    if (index == 0) {
        m_newCategoryDialog.reset(new GroupListNewCategoryDialog, &QObject::deleteLater);
        connect(m_newCategoryDialog.data(), &GroupListNewCategoryDialog::categoryAdded, this,
                &GroupAddListItemSheet::newCategoryAdded);
        connect(m_newCategoryDialog.data(), &GroupListNewCategoryDialog::cancelled, this,
                &GroupAddListItemSheet::newCategoryDialogCancelled);
        return;
    }
    auto* categories = prv_child<wm::rillwork::DropDown>("categoryDropDown");
    if (index == 1)
        m_item.setCategory(QString());
    else if (categories && categories->at(index))
        m_item.setCategory(categories->at(index)->text());
    updateAddButton();
}

void GroupAddListItemSheet::newCategoryAdded(QString category) {
    PAV_USER_EVENT("newCategoryAdded");
    prv_fillCategories(categoryOptions(category));
    if (auto* categories = prv_child<wm::rillwork::DropDown>("categoryDropDown")) {
        for (int i = 0; i < categories->count(); ++i) {
            if (categories->at(i)->text().compare(category, Qt::CaseInsensitive) != 0) continue;
            categories->setSelectedIndex(i);
            m_item.setCategory(category);
        }
    }
    updateAddButton();
}

void GroupAddListItemSheet::newCategoryDialogCancelled() {
    auto* categories = prv_child<wm::rillwork::DropDown>("categoryDropDown");
    if (!categories) return;
    if (m_item.category().isEmpty()) {
        categories->setSelectedIndex(1);
        return;
    }
    for (int i = 1; i < categories->count(); ++i) {
        if (categories->at(i)->text() != m_item.category()) continue;
        categories->setSelectedIndex(i);
        return;
    }
}

void GroupAddListItemSheet::assignToSelectionChange(int index) {
    PAV_USER_EVENT("assignToSelectionChange");
    if (index < 0 || index >= m_assignees.size()) return;
    if (index == 0) {
        m_assignToDialog.reset(new GroupListAssignToDialog, &QObject::deleteLater);
        connect(m_assignToDialog.data(), &GroupListAssignToDialog::nameAdded, this,
                &GroupAddListItemSheet::newAssignToAdded);
        connect(m_assignToDialog.data(), &GroupListAssignToDialog::cancelled, this,
                &GroupAddListItemSheet::assignToDialogCancelled);
        return;
    }
    const pav::GroupContact contact = m_assignees.at(index);
    if (index == 1) {
        m_item.setAssignedToString(QString());
        m_item.setAssignedToContactUri(QString());
    } else if (contact.uri() == contact.name()) {
        m_item.setAssignedToString(contact.uri());
        m_item.setAssignedToContactUri(QString());
    } else {
        m_item.setAssignedToString(QString());
        m_item.setAssignedToContactUri(contact.uri());
    }
    updateAddButton();
}

void GroupAddListItemSheet::newAssignToAdded(QString name) {
    PAV_USER_EVENT("newAssignToAdded");
    prv_fillAssignees(assigneeOptions(freeText(name)));
    if (auto* assignees = prv_child<wm::rillwork::DropDown>("assignToDropDown")) {
        for (int i = 0; i < m_assignees.size(); ++i) {
            if (m_assignees.at(i).uri().compare(name, Qt::CaseInsensitive) != 0) continue;
            assignees->setSelectedIndex(i);
            m_item.setAssignedToString(name);
            m_item.setAssignedToContactUri(QString());
            break;
        }
    }
    updateAddButton();
}

void GroupAddListItemSheet::assignToDialogCancelled() {
    PAV_USER_EVENT("assignToDialogCancelled");
    auto* assignees = prv_child<wm::rillwork::DropDown>("assignToDropDown");
    if (!assignees) return;
    const QString key = prv_assigneeKey();
    if (key.isEmpty()) {
        assignees->setSelectedIndex(1);
        return;
    }
    for (int i = 1; i < m_assignees.size(); ++i) {
        if (m_assignees.at(i).uri().compare(key, Qt::CaseInsensitive) != 0) continue;
        assignees->setSelectedIndex(i);
        return;
    }
}

void GroupAddListItemSheet::assignDueDateToggleCheckedChanged(bool checked) {
    PAV_USER_EVENT("assignDueDateToggleCheckedChanged");
    auto* picker = prv_child<wm::rillwork::DateTimePicker>("dueDatePicker");
    m_item.setDueDate(checked && picker ? picker->value().toSecsSinceEpoch() : 0);
    updateAddButton();
}

void GroupAddListItemSheet::dueDateChanged(QDateTime dt) {
    PAV_USER_EVENT("dueDateChanged");
    m_item.setDueDate(dt.toSecsSinceEpoch());
    updateAddButton();
}

void GroupAddListItemSheet::listSelectionChange(int) {
    PAV_USER_EVENT("listSelectionChange");
    updateAddButton();
}

void GroupAddListItemSheet::addButtonClicked() {
    PAV_USER_EVENT("addButtonClicked");
    if (!m_name) return;
    const QString text = m_name->text().trimmed();
    m_name->setText(text);
    if (text.isEmpty()) {
        m_item.setItemName(text);
        updateAddButton();
        return;
    }
    m_item.setItemName(text);
    const auto listsManager = m_groupManager->groupListsManager();
    if (m_isEdit) {
        listsManager->editListItem(m_item, m_list.uri());
        const pav::GroupList chosen = prv_chosenList();
        if (!chosen.uri().isEmpty() && chosen.uri() != m_list.uri())
            listsManager->moveListItem(m_item.itemId(), m_list.uri(), chosen.uri());
    } else {
        m_item.setStatus(QStringLiteral("Pending"));
        listsManager->createListItem(m_item, m_list.uri());
    }
    closeSheet();
}

void GroupAddListItemSheet::markComplete() {
    PAV_USER_EVENT("markComplete");
    m_item.setStatus(QStringLiteral("Completed"));
    m_item.setCompletedByUri(pav::UserUri::groupContactUri(m_services->pavServices()->globalsManager()->localPin()));
    m_groupManager->groupListsManager()->editListItem(m_item, m_list.uri());
    closeSheet();
}

void GroupAddListItemSheet::markIncomplete() {
    PAV_USER_EVENT("markIncomplete");
    m_item.setStatus(QStringLiteral("Pending"));
    m_item.setCompletedByUri(QString());
    m_groupManager->groupListsManager()->editListItem(m_item, m_list.uri());
    closeSheet();
}

void GroupAddListItemSheet::deleteItem() {
    PAV_USER_EVENT("deleteItem");
    m_groupManager->groupListsManager()->deleteListItem(m_item.itemId(), false, m_list.uri());
    closeSheet();
}

}  // namespace pavui
