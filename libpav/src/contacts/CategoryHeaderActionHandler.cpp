#include "pavui/contacts/CategoryHeaderActionHandler.h"

#include "iface/MapUtil.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/LocaleManager.h"
#include "pavui/contacts/ContactListPage.h"
#include "pavui/contacts/RenameCategoryDialog.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListItems.h"

namespace pavui {
namespace {}  // namespace

CategoryHeaderActionHandler::CategoryHeaderActionHandler(wm::rillwork::Header* header, ContactListPage* page)
    : RowActionHandler(header), m_header(header), m_page(page) {}

void CategoryHeaderActionHandler::setData(const QVariant& category) {
    m_category = iface::MapUtil::variantTo<pav::Category>(category);
    updateTitles();
}

void CategoryHeaderActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("onContextMenuShowing");
    pro_buildMenu({
        {"renameCategoryAction", "asset:///images/MainScreen/overflow/ic_add_caption.png",
         &CategoryHeaderActionHandler::handleRenameCategory},
        {"moveContactsToCategoryAction", "asset:///images/MainScreen/NavigationBar/contacts.png",
         &CategoryHeaderActionHandler::handleMoveContactsToCategory},
        {"deleteCategoryAction", nullptr, &CategoryHeaderActionHandler::handleDeleteCategory, Action::Delete},
    });
    updateTitles();
}

void CategoryHeaderActionHandler::writeTitles() {
    if (m_header->actionSetCount() == 0) return;
    const QSharedPointer<pav::PAVServices> pav = m_page->services()->pavServices();
    const pav::ContactManager::Uris members(pav->contactManager()->categoryContents(m_category.id()).data());
    const int count = members.size();
    const QString name = CategoryUtil::displayName(m_category, pav->globalsManager()->defaultCategory());
    const auto action = [this](const char* objectName) {
        return m_header->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(objectName));
    };
    if (auto* rename = action("renameCategoryAction")) rename->setTitle(tr("Rename \"%1\"").arg(name));
    if (auto* move = action("moveContactsToCategoryAction")) move->setTitle(tr("Move Contacts"));
    if (auto* remove = action("deleteCategoryAction")) {
        remove->setTitle(tr("Delete Category"));
        remove->setEnabled(m_category.canDelete() && count == 0);
    }
    wm::rillwork::ActionSet* set = m_header->actionSetAt(0);
    set->setTitle(name);
    set->setSubtitle(tr("%n contacts", nullptr, count));
    LocaleManager::trackLocale();
}

void CategoryHeaderActionHandler::handleRenameCategory() {
    PAV_USER_EVENT("renameCategory");
    new RenameCategoryDialog(m_page->services()->pavServices()->contactManager(), m_category.id(), m_category.name());
}

void CategoryHeaderActionHandler::handleMoveContactsToCategory() {
    PAV_USER_EVENT("moveContactsToCategory");
    const QSharedPointer<pav::ContactManager> contacts = m_page->services()->pavServices()->contactManager();
    const pav::ContactManager::UriList::Handle members = contacts->categoryContents(m_category.id());
    QStringList uris;
    for (int i = 0; i < members->size(); ++i) uris << members->at(i);
    auto* picker = new ContactPickerMultiplePage(m_page->services(), false);
    if (!ContactPickerMultiplePageSheetWrapper::show(picker)) {
        delete picker;
        return;
    }
    picker->connectContactsSelected(this, &CategoryHeaderActionHandler::onContactsSelected);
    picker->setup(contacts->contacts(), uris);
    picker->setCategoryName(m_category.name());
}

void CategoryHeaderActionHandler::onContactsSelected(QStringList uris) {
    if (uris.isEmpty()) {
        PAV_USER_EVENT("no contactsSelected");
        return;
    }
    PAV_USER_EVENT("contactsSelected");
    m_page->services()->pavServices()->contactManager()->moveContactsToCategory(m_category.id(), uris);
}

void CategoryHeaderActionHandler::handleDeleteCategory() {
    PAV_USER_EVENT("deleteCategory");
    m_deletedCategoryName = m_category.name();
    m_page->services()->pavServices()->contactManager()->removeCategory(m_category.id());
    if (const SpActivityContext context = m_page->activityContext())
        context->showSystemToast(tr("Category deleted"), QUrl(), wm::system::SystemUiPosition::BottomCenter, tr("Undo"),
                                 {this, &CategoryHeaderActionHandler::handleUndoDeleteCategory});
}

void CategoryHeaderActionHandler::handleUndoDeleteCategory(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("undoDeleteCategory");
    if (result != wm::system::SystemUiResult::ButtonSelection) return;
    m_page->services()->pavServices()->contactManager()->addCategory(m_deletedCategoryName);
}

}  // namespace pavui
