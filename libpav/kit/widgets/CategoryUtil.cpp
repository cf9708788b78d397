#include "pavui/CategoryUtil.h"

#include "iface/ConcatenatedList.h"
#include "iface/FilteredList.h"
#include "iface/ObservableMonitor.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/UiServices.h"
#include "pavui/comparators.h"

#include <QtCore/QObject>

#include <boost/bind/bind.hpp>

#include <memory>

namespace pavui {
namespace {

CategoryUtil::Categories prv_categories(pav::ContactManager& contacts) {
    return CategoryUtil::Categories(contacts.categories().data());
}

}  // namespace

CategoryUtil::CategoryUtil(QSharedPointer<AllServices> services)
    : CategoryUtil(services->pavServices()->contactManager(), services->pavServices()->conversationManager()) {
    m_services = std::move(services);
}

CategoryUtil::CategoryUtil(QSharedPointer<pav::ContactManager> contacts,
                           QSharedPointer<pav::ConversationManager> conversations)
    : m_contacts(std::move(contacts)), m_conversations(std::move(conversations)) {
    m_categories = iface::filter<pav::Category>(
        prv_categories(*m_contacts), boost::bind(&CategoryUtil::hasOneToOneChat, this, boost::placeholders::_1));
}

CategoryUtil::~CategoryUtil() {
    m_categories = Categories();
    m_services.clear();
}

bool CategoryUtil::hasOneToOneChat(pav::Category category) {
    const pav::ConversationManager::Conversations conversations = m_conversations->conversations();
    for (int i = 0; i < conversations.size(); ++i) {
        const pav::Conversation conversation = conversations.at(i);
        if (conversation.participants().size() != 1 || conversation.numMessages() < 1) continue;
        if (m_contacts->categoryMembership(category.id(), conversation.participants().first()) == 0) return true;
    }
    return false;
}

CategoryUtil::Categories CategoryUtil::sortedCategories(QSharedPointer<AllServices> services, bool defaultFirst) {
    const QSharedPointer<pav::PAVServices> registry = services->pavServices();
    return sortedCategories(prv_categories(*registry->contactManager()), registry->globalsManager(),
                            services->uiServices()->localeManager(), defaultFirst);
}

CategoryUtil::Categories CategoryUtil::sortedCategories(const Categories& categories,
                                                        QSharedPointer<pav::GlobalsManager> globals,
                                                        LocaleManager::Handle locale, bool defaultFirst) {
    // The comparator reads the default id and the locale untracked: a change of either sorts anew,
    // told as one bulk change of the view the caller keeps.
    const auto sorted = [categories, globals, locale, defaultFirst] {
        return iface::sort<pav::Category>(categories, categoryComparator(globals, locale, defaultFirst));
    };
    const iface::WritableList<Categories>::Handle holder = iface::WritableList<Categories>::create();
    holder->append(sorted());
    const Categories view = iface::ConcatenatedList<pav::Category>::create(holder);
    const auto started = std::make_shared<bool>(false);
    iface::ObservableMonitor* monitor = iface::ObservableMonitor::create(
        [globals, locale, holder, sorted, started] {
            globals->defaultCategory();
            if (locale) locale->noteRead();
            if (*started) holder->replace(0, sorted());
            *started = true;
        },
        view.data(), QString(), false);
    monitor->evaluate();
    return view;
}

bool CategoryUtil::categoryNameExists(QSharedPointer<pav::ContactManager> contacts, const QString& name) {
    const Categories categories = prv_categories(*contacts);
    for (int i = 0; i < categories.size(); ++i)
        if (QString::compare(categories.at(i).name(), name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

pav::Category CategoryUtil::categoryOfContact(QSharedPointer<pav::ContactManager> contacts, const QString& userUri) {
    const Categories categories = prv_categories(*contacts);
    for (int i = 0; i < categories.size(); ++i) {
        const pav::Category category = categories.at(i);
        if (contacts->categoryMembership(category.id(), userUri) == 0) return category;
    }
    return pav::Category();
}

pav::Category CategoryUtil::categoryOfUser(QSharedPointer<AllServices> services, const QString& userUri) {
    return categoryOfContact(services->pavServices()->contactManager(), userUri);
}

QString CategoryUtil::displayName(const pav::Category& category, int defaultCategoryId) {
    return category.id() == defaultCategoryId ? QObject::tr("Contacts") : category.name();
}

void CategoryUtil::nameTyped(QObject* dialog, const QString& text) {
    if (!dialog) return;
    if (auto* error = dialog->findChild<QObject*>(QStringLiteral("duplicateCategoryNameError")))
        error->setProperty("visible", false);
    if (dialog->findChild<QObject*>(QStringLiteral("actionButton")))
        dialog->setProperty("rightButtonEnabled", !text.trimmed().isEmpty());
}

}  // namespace pavui
