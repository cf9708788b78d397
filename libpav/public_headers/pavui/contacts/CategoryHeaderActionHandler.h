// The long-press menu of a category header of the contact list: rename the category, move contacts
// into it, and delete it (only while it is empty and deletable) with an undo toast.
#ifndef PAVUI_CATEGORYHEADERACTIONHANDLER_H
#define PAVUI_CATEGORYHEADERACTIONHANDLER_H

#include "pav/Category.h"
#include "pavui/RowActionHandler.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace wm::rillwork {
class ContextMenuShowingEvent;
class Header;
}  // namespace wm::rillwork

namespace pavui {

class ContactListPage;

class CategoryHeaderActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    CategoryHeaderActionHandler(wm::rillwork::Header* header, ContactListPage* page);

    void setData(const QVariant& category);

public slots:
    void handleMoveContactsToCategory();
    void handleDeleteCategory();
    void handleRenameCategory();
    void handleUndoDeleteCategory(wm::system::SystemUiResult::Type result);
    void onContactsSelected(QStringList uris);
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;

private:
    void writeTitles() override;

    wm::rillwork::Header* m_header;
    pav::Category m_category;
    ContactListPage* m_page;
    QString m_deletedCategoryName;
};

}  // namespace pavui

#endif
