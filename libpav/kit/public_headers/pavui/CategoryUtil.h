// The small operations around the user's contact categories: the categories that hold a
// one-to-one chat (a view kept by the object), all categories in display order, a name check and
// the category of a contact. UI thread only.
#ifndef PAVUI_CATEGORYUTIL_H
#define PAVUI_CATEGORYUTIL_H

#include "iface/ObservableListImpl.h"
#include "pav/Category.h"
#include "pavui/LocaleManager.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class ContactManager;
class ConversationManager;
class GlobalsManager;
}  // namespace pav

class QObject;

namespace wm::rillwork {
class DropDown;
}

namespace pavui {

class AllServices;

class CategoryUtil {
public:
    using Categories = iface::ObservableList<pav::Category, iface::ObservableListImpl<pav::Category>>;

    // Filters the contact manager's categories to those with a one-to-one chat.
    explicit CategoryUtil(QSharedPointer<AllServices> services);
    CategoryUtil(QSharedPointer<pav::ContactManager> contacts, QSharedPointer<pav::ConversationManager> conversations);
    virtual ~CategoryUtil();
    CategoryUtil(const CategoryUtil&) = delete;
    CategoryUtil& operator=(const CategoryUtil&) = delete;

    Categories categories() const { return m_categories; }
    // Some conversation with exactly one participant and at least one message has that
    // participant among the category's members (none while they load). Reads go through handles.
    bool hasOneToOneChat(pav::Category category);

    // A new view of all categories: the default one first (or last), the others by name ignoring
    // case; sorted anew when the default category id or the locale changes.
    static Categories sortedCategories(QSharedPointer<AllServices> services, bool defaultFirst);
    static Categories sortedCategories(const Categories& categories, QSharedPointer<pav::GlobalsManager> globals,
                                       LocaleManager::Handle locale, bool defaultFirst);
    // Whether a listed category has the name, ignoring case.
    static bool categoryNameExists(QSharedPointer<pav::ContactManager> contacts, const QString& name);
    // The first listed category whose loaded members hold the URI; an empty category otherwise.
    static pav::Category categoryOfContact(QSharedPointer<pav::ContactManager> contacts, const QString& userUri);
    static pav::Category categoryOfUser(QSharedPointer<AllServices> services, const QString& userUri);
    // The category's name, or "Contacts" translated for the default category.
    static QString displayName(const pav::Category& category, int defaultCategoryId);
    // A category name dialog's answer to typing: the duplicate error hidden, the button enabled
    // while the name holds more than blanks.
    static void nameTyped(QObject* dialog, const QString& text);
    // The selected option's value as an integer (0 when it is none); 0 with nothing selected.
    static int selectedCategoryId(wm::rillwork::DropDown* dropDown);

private:
    QSharedPointer<AllServices> m_services;
    QSharedPointer<pav::ContactManager> m_contacts;
    QSharedPointer<pav::ConversationManager> m_conversations;
    Categories m_categories;
};

}  // namespace pavui

#endif
