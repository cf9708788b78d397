#include "pavui/groups/groupListItemsModel.h"

#include "iface/CachedObservableList.h"
#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/ListToSetAdapter.h"
#include "iface/MapUtil.h"
#include "iface/ObservableMapValueSet.h"
#include "iface/ObservableTracker.h"
#include "iface/SetToListAdapter.h"
#include "iface/SortedList.h"
#include "iface/WeakReferenceCache.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/comparators.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace pavui {
namespace {

using Items = GroupListItemSections::Items;
using Header = pav::GroupListItemHeader;
using ItemTest = boost::function<bool(const pav::GroupListItem&)>;

const char* const st_context = "GroupListItemsPage";
const QString st_categoryType = QStringLiteral("HeaderType_Category");
const QString st_assigneeType = QStringLiteral("HeaderType_AssignTo");

struct FilterRow {
    const char* option;
    int mode;
};
const FilterRow st_filters[] = {{"OUTSTANDING", OutstandingItems},
                                {"COMPLETED", CompletedItems},
                                {"ALL", AllItems},
                                {"DELETED", DeletedItems},
                                {"ASSIGNEDTOME", ItemsAssignedToMe}};

qint64 prv_dueDays(const pav::GroupListItem& item, const QDateTime& now) {
    return now.daysTo(QDateTime::fromMSecsSinceEpoch(item.dueDate() * 1000));
}
bool prv_isPastDue(const pav::GroupListItem& item, const QDateTime& now) {
    return item.dueDate() != 0 && prv_dueDays(item, now) < 0;
}
bool prv_isDue(const pav::GroupListItem& item, const QDateTime& now) {
    return item.dueDate() != 0 && prv_dueDays(item, now) >= 0;
}
bool prv_hasNoDueDate(const pav::GroupListItem& item, const QDateTime&) { return item.dueDate() == 0; }
bool prv_isHigh(const pav::GroupListItem& item, const QDateTime&) { return item.priority() == QLatin1String("High"); }
bool prv_isNormal(const pav::GroupListItem& item, const QDateTime&) {
    return item.priority() == QLatin1String("Normal");
}
bool prv_isLow(const pav::GroupListItem& item, const QDateTime&) { return item.priority() == QLatin1String("Low"); }

// The fixed sections of a grouping, in header order.
struct FixedSection {
    const char* grouping;
    const char* header;
    bool (*test)(const pav::GroupListItem&, const QDateTime&);
};
const FixedSection st_fixedSections[] = {
    {"DUEDATE", "HeaderPastDue", &prv_isPastDue},        {"DUEDATE", "HeaderDue", &prv_isDue},
    {"DUEDATE", "HeaderNoDueDate", &prv_hasNoDueDate},   {"PRIORITY", "HeaderPriorityHigh", &prv_isHigh},
    {"PRIORITY", "HeaderPriorityNormal", &prv_isNormal}, {"PRIORITY", "HeaderPriorityLow", &prv_isLow},
};

int prv_priorityRank(const QString& priority) {
    if (priority == QLatin1String("High")) return 0;
    return priority == QLatin1String("Normal") ? 1 : 2;
}

// Items of the filter mode that pass the section's test, in item order.
Items prv_section(const Items& variants, int mode, const GroupListItemFacts& facts, ItemTest test) {
    return iface::cachedFilterSort<QVariant>(
        variants,
        [mode, facts, test](QVariant v) {
            const auto item = iface::MapUtil::variantTo<pav::GroupListItem>(v);
            return passesGroupListItemFilter(item, mode, facts) && test(item);
        },
        &compareGroupListItems);
}

Items prv_variants(const iface::ObservableList<pav::GroupListItem>& items) {
    return iface::transform<pav::GroupListItem, QVariant>(items, &groupListItemToVariant);
}

GroupListItemSections* prv_sections(const GroupListItemSections::Keys& headers,
                                    const GroupListItemSections::SectionsMap& sections) {
    return GroupListItemSections::create(
        headers, sections, true,
        iface::MapUtil::constantMap<Header, QString>(QStringLiteral("pav::GroupListItemHeader")));
}

GroupListItemSections* prv_fixedSections(const iface::ObservableList<pav::GroupListItem>& items,
                                         const QString& grouping, int mode, const GroupListItemFacts& facts) {
    const Items variants = prv_variants(items);
    auto headers = iface::WritableList<Header>::create();
    auto sections = iface::WritableMap<Header, Items>::create();
    for (const FixedSection& row : st_fixedSections) {
        if (grouping != QLatin1String(row.grouping)) continue;
        const Header header{QString(), QString::fromLatin1(row.header)};
        headers->append(header);
        const auto test = row.test;
        const auto now = facts.now;
        sections->set(header, prv_section(variants, mode, facts,
                                          [test, now](const pav::GroupListItem& item) { return test(item, now()); }));
    }
    return prv_sections(headers, sections);
}

// The section list of a computed header, kept only while something else holds it.
class ComputedSections {
public:
    using Cache = iface::WeakReferenceCache<Header, iface::ObservableListImpl<QVariant>>;

    ComputedSections(Items variants, QString type, int mode, GroupListItemFacts facts)
        : m_variants(std::move(variants)),
          m_type(std::move(type)),
          m_mode(mode),
          m_facts(std::move(facts)),
          m_cache([this](const Header& header) { return prv_create(header); }) {}

    Items get(const Header& header) {
        if (header.data.userType() != QMetaType::QVariantMap) return Items(new iface::ObservableListImpl<QVariant>);
        return Items(m_cache.get(header).data());
    }

private:
    QExplicitlySharedDataPointer<iface::ObservableListImpl<QVariant>> prv_create(const Header& header) {
        const auto headerItem =
            iface::MapUtil::variantTo<pav::GroupListItem>(header.data.toMap().value(QStringLiteral("item")));
        ItemTest test;
        if (m_type == st_assigneeType) {
            const GroupListItemFacts facts = m_facts;
            const QString name = assignedToName(headerItem, facts);
            test = [facts, name](const pav::GroupListItem& item) { return assignedToName(item, facts) == name; };
        } else {
            const QString category = headerItem.category();
            test = [category](const pav::GroupListItem& item) { return item.category() == category; };
        }
        // Untracked: the section list follows the items itself, so reading them here must not make
        // the sections map (and with it the whole model) change on every item's change.
        Items cached;
        iface::ObservableTracker::runUntracked([&] {
            cached = iface::CachedObservableList<QVariant>::create(prv_section(m_variants, m_mode, m_facts, test));
        });
        return QExplicitlySharedDataPointer<iface::ObservableListImpl<QVariant>>(cached.data());
    }

    Items m_variants;
    QString m_type;
    int m_mode;
    GroupListItemFacts m_facts;
    Cache m_cache;
};

GroupListItemSections* prv_computedSections(const iface::ObservableList<pav::GroupListItem>& items, const QString& type,
                                            int mode, const GroupListItemFacts& facts, LocaleManager::Handle locale) {
    auto computed = std::make_shared<ComputedSections>(prv_variants(items), type, mode, facts);
    const auto sections =
        iface::MapUtil::bindMap<Header, Items>([computed](const Header& header) { return computed->get(header); });
    return prv_sections(groupListItemHeaders(items, type, facts, locale), sections);
}

}  // namespace

GroupListItemFacts groupListItemFacts(QSharedPointer<AllServices> services) {
    const auto globals = services->pavServices()->globalsManager();
    const auto contacts = services->groupManager()->groupContactManager();
    GroupListItemFacts facts;
    facts.selfPin = [globals] { return globals->localPin(); };
    facts.selfName = [globals] { return globals->profile().name(); };
    facts.contactName = [contacts](const QString& uri) { return contacts->displayName(uri); };
    facts.now = [] { return QDateTime::currentDateTime(); };
    return facts;
}

int groupListItemFilterMode(const QString& option, int current) {
    for (const FilterRow& row : st_filters)
        if (option == QLatin1String(row.option)) return row.mode;
    return current;
}

bool passesGroupListItemFilter(const pav::GroupListItem& item, int mode, const GroupListItemFacts& facts) {
    switch (mode) {
    case OutstandingItems: return item.status() == QLatin1String("Pending") && !item.isDeleted();
    case CompletedItems: return item.status() == QLatin1String("Completed") && !item.isDeleted();
    case DeletedItems: return item.isDeleted();
    case ItemsAssignedToMe: {
        const QString pin = pav::UserUri::pinFromGroupContactUri(item.assignedToContactUri());
        return !pin.isEmpty() && pin.compare(facts.selfPin(), Qt::CaseInsensitive) == 0;
    }
    default: return true;
    }
}

QVariant groupListItemToVariant(const pav::GroupListItem& item) { return pav::variantOf(item); }

bool compareGroupListItems(const QVariant& a, const QVariant& b) {
    const auto x = iface::MapUtil::variantTo<pav::GroupListItem>(a);
    const auto y = iface::MapUtil::variantTo<pav::GroupListItem>(b);
    if (x.dueDate() != y.dueDate()) {
        if (x.dueDate() == 0 || y.dueDate() == 0) return y.dueDate() == 0;
        return quint64(x.dueDate()) < quint64(y.dueDate());
    }
    const int rankX = prv_priorityRank(x.priority()), rankY = prv_priorityRank(y.priority());
    if (rankX != rankY) return rankX < rankY;
    return QString::compare(x.itemName(), y.itemName(), Qt::CaseInsensitive) < 0;
}

qint64 groupListItemAdded(const pav::GroupListItem& item) {
    const QString& id = item.itemId();
    const int slash = id.indexOf(QLatin1Char('/'));
    bool ok = false;
    const qint64 added = id.leftRef(slash).toLongLong(&ok);
    return ok && slash > 0 ? added : 0;
}

bool groupListItemAddedEarlier(const pav::GroupListItem& a, const pav::GroupListItem& b) {
    const qint64 x = groupListItemAdded(a), y = groupListItemAdded(b);
    return x != y ? x < y : a.itemId() < b.itemId();
}

QString assignedToName(const pav::GroupListItem& item, const GroupListItemFacts& facts) {
    const QString& uri = item.assignedToContactUri();
    if (!uri.isEmpty()) {
        const QString pin = pav::UserUri::pinFromGroupContactUri(uri);
        if (!pin.isEmpty() && pin.compare(facts.selfPin(), Qt::CaseInsensitive) == 0) return facts.selfName();
        const QString name = facts.contactName(uri);
        return name.isEmpty() ? pin : name;
    }
    if (!item.assignedToString().isEmpty()) return item.assignedToString();
    return QCoreApplication::translate(st_context, "Not Assigned");
}

pav::GroupListItemHeader headerForItem(const pav::GroupListItem& item, const QString& type,
                                       const GroupListItemFacts& facts) {
    QVariantMap data;
    data.insert(QStringLiteral("item"), groupListItemToVariant(item));
    if (type == st_assigneeType) {
        data.insert(QStringLiteral("comparator"), assignedToName(item, facts));
    } else if (type == st_categoryType) {
        data.insert(QStringLiteral("comparator"), item.category().isEmpty()
                                                      ? QCoreApplication::translate(st_context, "No Category")
                                                      : item.category());
    }
    return Header{type, data};
}

iface::ObservableList<pav::GroupListItemHeader> groupListItemHeaders(
    const iface::ObservableList<pav::GroupListItem>& items, const QString& type, const GroupListItemFacts& facts,
    LocaleManager::Handle locale) {
    const auto itemSet = iface::ListToSetAdapter<pav::GroupListItem>::create(items);
    const auto headerOf = iface::MapUtil::invariantMap<pav::GroupListItem, Header>(
        [type, facts](const pav::GroupListItem& item) { return headerForItem(item, type, facts); });
    const auto headerSet = iface::ObservableMapValueSet<pav::GroupListItem, Header>::create(itemSet, headerOf);
    return iface::sort<Header>(iface::SetToListAdapter<Header>::create(headerSet),
                               groupListItemHeaderComparator(locale));
}

wm::rillwork::DataModel* groupListItemsModel(const iface::ObservableList<pav::GroupListItem>& items,
                                             const QString& grouping, int mode, const GroupListItemFacts& facts,
                                             LocaleManager::Handle locale, QObject* parent) {
    wm::rillwork::DataModel* model = nullptr;
    // In the order the items were added, without headers; the Show filter holds here as under every
    // sort, or the drop-down's "Complete (0)" would list open items.
    if (grouping == QLatin1String("DATEADDED")) {
        const auto passes = [mode, facts](const pav::GroupListItem& item) {
            return passesGroupListItemFilter(item, mode, facts);
        };
        const iface::ObservableList<pav::GroupListItem> shown =
            mode == AllItems ? items : iface::filter<pav::GroupListItem>(items, passes);
        return new pav::DataModelAdapter<pav::GroupListItem>(
            iface::sort<pav::GroupListItem>(shown, &groupListItemAddedEarlier), parent);
    }
    if (grouping == QLatin1String("DUEDATE") || grouping == QLatin1String("PRIORITY"))
        model = prv_fixedSections(items, grouping, mode, facts);
    else if (grouping == QLatin1String("CATEGORY"))
        model = prv_computedSections(items, st_categoryType, mode, facts, locale);
    else if (grouping == QLatin1String("ASSIGNTO"))
        model = prv_computedSections(items, st_assigneeType, mode, facts, locale);
    if (model && parent) model->setParent(parent);
    return model;
}

}  // namespace pavui
