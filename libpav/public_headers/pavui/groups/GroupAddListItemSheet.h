// The sheet that adds an item to a shared list, or shows and edits an existing one: its name,
// category, priority, assignee and due date, and for an existing item its move to another list
// of the group, marking it complete and deleting it. Opens on construction and emits closed()
// when it closes.
#ifndef PAVUI_GROUPADDLISTITEMSHEET_H
#define PAVUI_GROUPADDLISTITEMSHEET_H

#include "pav/GroupContact.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupList.h"
#include "pav/GroupListItem.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"

namespace wm::rillwork {
class DropDown;
class Label;
class Page;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class ActivityContext;
class AllServices;
class GroupListAssignToDialog;
class GroupListNewCategoryDialog;
class SmartTextArea;

class GroupAddListItemSheet : public QObject {
    Q_OBJECT
public:
    // Opens the sheet; its closing emits closed().
    GroupAddListItemSheet(QSharedPointer<AllServices> services, QSharedPointer<ActivityContext> activityContext,
                          QString groupUri, pav::GroupList list, bool isEdit, pav::GroupListItem item);
    ~GroupAddListItemSheet() override;

    // Closes the open dialogs and the sheet.
    void closeSheet();

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    GroupListAssignToDialog* assignToDialog() const { return m_assignToDialog.data(); }
    GroupListNewCategoryDialog* newCategoryDialog() const { return m_newCategoryDialog.data(); }
    // The working copy that the controls change.
    const pav::GroupListItem& item() const { return m_item; }

    // The list's distinct categories and extra, sorted, after "New Category" and "<None>".
    QStringList categoryOptions(const QString& extra);
    // Members and free-text assignees of the list's items and extra, by name, after "Add new..."
    // and "Not Assigned".
    QList<pav::GroupContact> assigneeOptions(const pav::GroupContact& extra);

signals:
    void closed();

private slots:
    void addButtonClicked();
    void markComplete();
    void markIncomplete();
    void deleteItem();
    void itemNameChanging(QString text);
    void prioritySelectionChange(int index);
    void assignToSelectionChange(int index);
    void categorySelectionChange(int index);
    void newAssignToAdded(QString name);
    void newCategoryAdded(QString category);
    void assignDueDateToggleCheckedChanged(bool checked);
    void dueDateChanged(QDateTime dt);
    void listSelectionChange(int selection);
    void assignToDialogCancelled();
    void newCategoryDialogCancelled();

private:
    void refresh();
    void updateAddButton();
    void prv_fillCategories(const QStringList& options);
    void prv_fillAssignees(const QList<pav::GroupContact>& options);
    void prv_setActionTitles();
    QString prv_assigneeKey() const;
    // The list chosen in the list drop-down; a default record when none.
    pav::GroupList prv_chosenList() const;
    template <class T>
    T* prv_child(const char* name) const;

    QSharedPointer<AllServices> m_services;
    QSharedPointer<ActivityContext> m_activityContext;
    QSharedPointer<pav::GroupManager> m_groupManager;
    QString m_groupUri;
    pav::GroupList m_list;
    bool m_isEdit;
    pav::GroupListItem m_storedItem;
    pav::GroupListItem m_item;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<SmartTextArea> m_name;
    pav::GroupManager::GroupList::Handle m_group;
    pav::GroupContactManager::Contacts m_members;
    pav::GroupListsManager::ListView::Handle m_lists;
    pav::GroupListsManager::ItemList::Handle m_items;
    QList<pav::GroupContact> m_assignees;
    QList<pav::GroupList> m_listOptions;
    QSharedPointer<GroupListAssignToDialog> m_assignToDialog;
    QSharedPointer<GroupListNewCategoryDialog> m_newCategoryDialog;
};

}  // namespace pavui

#endif
