#include "pavui/comparators.h"

#include "pav/Category.h"
#include "pav/Channel.h"
#include "pav/Contact.h"
#include "pav/GlobalsManager.h"
#include "pav/Group.h"
#include "pav/GroupContact.h"
#include "pav/GroupListItemHeader.h"
#include "pav/GroupRestoreStatus.h"

#include <QtCore/QCoreApplication>

#include <tuple>

namespace pavui {
namespace {

bool prv_collatedLess(const QString& a, const QString& b) { return LocaleManager::compareStrings(a, b) < 0; }

bool prv_categoryNameLess(const pav::Category& a, const pav::Category& b) {
    return LocaleManager::compareStringsIgnoringCase(a.name(), b.name()) < 0;
}

// 0 and 1 for the two known header types, 2 for any other.
int prv_headerRank(const QString& type) {
    if (type == QLatin1String("HeaderType_AssignTo")) return 0;
    return type == QLatin1String("HeaderType_Category") ? 1 : 2;
}

bool prv_isSpecialHeader(const QString& text) {
    return text == QCoreApplication::translate("QObject", "Not Assigned") ||
           text == QCoreApplication::translate("QObject", "No Category");
}

template <typename T, typename Predicate>
Comparator<T> prv_bound(LocaleManager::Handle locale, Predicate predicate) {
    return [locale, predicate](const T& a, const T& b) { return predicate(a, b); };
}

}  // namespace

bool contactLessThan(const pav::Contact& a, const pav::Contact& b) {
    return QString::compare(a.name(), b.name(), Qt::CaseInsensitive) < 0;
}

bool channelLessThan(const pav::Channel& a, const pav::Channel& b) {
    return prv_collatedLess(a.fields().displayName, b.fields().displayName);
}

bool groupLessThan(const pav::Group& a, const pav::Group& b) { return prv_collatedLess(a.name(), b.name()); }

bool groupMemberContactLessThan(const pav::GroupContact& a, const pav::GroupContact& b) {
    return prv_collatedLess(a.name(), b.name());
}

bool groupRestoreStatusLessThan(const pav::GroupRestoreStatus& a, const pav::GroupRestoreStatus& b) {
    return prv_collatedLess(a.groupName(), b.groupName());
}

bool categoryLessThanDefaultLast(const pav::Category& a, const pav::Category& b, pav::GlobalsManager& globals) {
    const int defaultId = globals.defaultCategory();
    if (a.id() == defaultId) return false;
    return b.id() == defaultId || prv_categoryNameLess(a, b);
}

bool categoryLessThanDefaultFirst(const pav::Category& a, const pav::Category& b, pav::GlobalsManager& globals) {
    const int defaultId = globals.defaultCategory();
    if (b.id() == defaultId) return false;
    return a.id() == defaultId || prv_categoryNameLess(a, b);
}

bool groupListItemHeaderLessThan(const pav::GroupListItemHeader& a, const pav::GroupListItemHeader& b) {
    const int rankA = prv_headerRank(a.type), rankB = prv_headerRank(b.type);
    if (rankA != rankB) return rankA < rankB;
    if (rankA == 2 && a.type != b.type) return a.type < b.type;
    const QString textA = a.data.toMap().value(QStringLiteral("comparator")).toString();
    const QString textB = b.data.toMap().value(QStringLiteral("comparator")).toString();
    const bool specialA = prv_isSpecialHeader(textA), specialB = prv_isSpecialHeader(textB);
    if (specialA != specialB) return specialB;
    return prv_collatedLess(textA, textB);
}

Comparator<pav::Contact> contactComparator() { return contactLessThan; }

Comparator<pav::Category> categoryComparator(QSharedPointer<pav::GlobalsManager> globals, LocaleManager::Handle locale,
                                             bool defaultFirst) {
    const auto predicate = defaultFirst ? categoryLessThanDefaultFirst : categoryLessThanDefaultLast;
    return [globals, locale, predicate](const pav::Category& a, const pav::Category& b) {
        return predicate(a, b, *globals);
    };
}

Comparator<pav::Channel> channelComparator(LocaleManager::Handle locale) {
    return prv_bound<pav::Channel>(locale, channelLessThan);
}

Comparator<pav::Group> groupComparator(LocaleManager::Handle locale) {
    return prv_bound<pav::Group>(locale, groupLessThan);
}

Comparator<pav::GroupContact> groupMemberContactComparator(LocaleManager::Handle locale) {
    return prv_bound<pav::GroupContact>(locale, groupMemberContactLessThan);
}

Comparator<pav::GroupRestoreStatus> groupRestoreStatusComparator(LocaleManager::Handle locale) {
    return prv_bound<pav::GroupRestoreStatus>(locale, groupRestoreStatusLessThan);
}

Comparator<pav::GroupListItemHeader> groupListItemHeaderComparator(LocaleManager::Handle locale) {
    return prv_bound<pav::GroupListItemHeader>(locale, groupListItemHeaderLessThan);
}

}  // namespace pavui
