// The "less than" predicates the pages sort their lists with, and factories that bind what each
// needs. Names of channels and groups follow the current locale's collation; contacts and
// categories a comparison that ignores case.
#ifndef PAVUI_COMPARATORS_H
#define PAVUI_COMPARATORS_H

#include "pavui/LocaleManager.h"

#include <QtCore/QSharedPointer>

#include <functional>

namespace pav {
class Category;
class Channel;
class Contact;
class GlobalsManager;
class Group;
class GroupContact;
class GroupRestoreStatus;
struct GroupListItemHeader;
}  // namespace pav

namespace pavui {

template <typename T>
using Comparator = std::function<bool(const T&, const T&)>;

bool contactLessThan(const pav::Contact& a, const pav::Contact& b);
bool channelLessThan(const pav::Channel& a, const pav::Channel& b);
bool groupLessThan(const pav::Group& a, const pav::Group& b);
// By the member's name: the display name, else the PIN.
bool groupMemberContactLessThan(const pav::GroupContact& a, const pav::GroupContact& b);
bool groupRestoreStatusLessThan(const pav::GroupRestoreStatus& a, const pav::GroupRestoreStatus& b);
// The default category (read at each call) after, or before, all others.
bool categoryLessThanDefaultLast(const pav::Category& a, const pav::Category& b, pav::GlobalsManager& globals);
bool categoryLessThanDefaultFirst(const pav::Category& a, const pav::Category& b, pav::GlobalsManager& globals);
// By type ("HeaderType_AssignTo", "HeaderType_Category", then the others by their text), then the
// headers of items without an assignee or category after the rest, then the collated text.
bool groupListItemHeaderLessThan(const pav::GroupListItemHeader& a, const pav::GroupListItemHeader& b);

// Each copy keeps the bound managers alive.
Comparator<pav::Contact> contactComparator();
Comparator<pav::Category> categoryComparator(QSharedPointer<pav::GlobalsManager> globals, LocaleManager::Handle locale,
                                             bool defaultFirst);
Comparator<pav::Channel> channelComparator(LocaleManager::Handle locale);
Comparator<pav::Group> groupComparator(LocaleManager::Handle locale);
Comparator<pav::GroupContact> groupMemberContactComparator(LocaleManager::Handle locale);
Comparator<pav::GroupRestoreStatus> groupRestoreStatusComparator(LocaleManager::Handle locale);
Comparator<pav::GroupListItemHeader> groupListItemHeaderComparator(LocaleManager::Handle locale);

}  // namespace pavui

#endif
