#include "platform/rillwork/ListView.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItemComponent.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/detail/QmlList.h"

#include <algorithm>
#include <set>
#include <utility>

namespace wm::rillwork {

namespace {

// Rows realised around the scroll target before a layout drew the list: more than a screen shows.
constexpr int st_window = 30;
// Rows kept realised beyond what a layout drew, on each side: at least this many, and as many as
// it drew.
constexpr int st_margin = 10;
// The most rows the window grows to by rows added in it before a layout trims it.
constexpr int st_windowMost = 120;
// The property naming the path a row made apart is bound to.
char const* const st_apartPath = "rillworkApartPath";

// Models, providers and layouts set without a parent become the list's; a parented one stays
// with its owner.
void prv_adopt(QObject* list, QObject* object) {
    if (object && !object->parent()) object->setParent(list);
}

QString prv_text(QVariant const& data) {
    if (data.type() == QVariant::Map) return data.toMap().value(QStringLiteral("title")).toString();
    return data.toString();
}

QString prv_pathText(QVariantList const& path) {
    QStringList parts;
    for (QVariant const& index : path) parts << index.toString();
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

}  // namespace

ListView::ListView(QObject* parent) : Control(parent), m_multiSelect(new MultiSelectHandler(this)) {}

ListView::~ListView() = default;

DataModel* ListView::dataModel() const { return m_model; }

void ListView::setDataModel(DataModel* model) {
    if (model == m_model) return;
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    prv_dropAll();
    m_model = model;
    if (model) {
        prv_adopt(this, model);
        connect(model, &DataModel::itemAdded, this, &ListView::prv_itemAdded);
        connect(model, &DataModel::itemUpdated, this, &ListView::prv_itemUpdated);
        connect(model, &DataModel::itemRemoved, this, &ListView::prv_itemRemoved);
        connect(model, &DataModel::itemsChanged, this, &ListView::prv_itemsChanged);
        connect(model, &QObject::destroyed, this, &ListView::prv_dropAll);
    }
    prv_rebuild();
}

ListItemProvider* ListView::listItemProvider() const { return m_provider; }

void ListView::addListItemComponent(ListItemComponent* component) {
    if (!component || m_components.contains(component)) return;
    component->setParent(this);
    m_components << component;
}

QQmlListProperty<ListItemComponent> ListView::listItemComponentList() {
    return detail::qmlList<ListView, ListItemComponent, &ListView::addListItemComponent,
                           &ListView::listItemComponentCount, &ListView::listItemComponentAt>(this);
}

void ListView::setListItemProvider(ListItemProvider* provider) {
    if (provider == m_provider) return;
    // Rows and pools of the old provider are its kind of rows: none may serve the new one.
    prv_dropAll();
    for (auto& pool : m_pool)
        for (auto& node : pool) delete node.data();
    m_pool.clear();
    for (auto& node : m_apart) delete node.data();
    m_apart.clear();
    m_provider = provider;
    prv_adopt(this, provider);
    prv_rebuild();
}

void ListView::setListItemTypeMapper(ListItemTypeMapper* mapper) {
    if (mapper == m_mapper) return;
    m_mapper = mapper;
    prv_dropAll();
    prv_rebuild();
}

ListLayout* ListView::layout() const { return m_layout; }

void ListView::setLayout(ListLayout* layout) {
    prv_adopt(this, layout);
    m_layout = layout;
}

VisualNode* ListView::leadingVisual() const { return m_leading; }

void ListView::setLeadingVisual(VisualNode* visual) {
    // A visual another list led with moves to this one, as a control added elsewhere does.
    if (auto* other = visual ? qobject_cast<ListView*>(visual->parent()) : nullptr; other && other != this) {
        if (other->m_leading == visual) other->m_leading = nullptr;
        visual->setParent(this);
    }
    prv_adopt(this, visual);
    m_leading = visual;
}

MultiSelectActionItem* ListView::multiSelectAction() const { return m_multiSelectAction; }

void ListView::setMultiSelectAction(MultiSelectActionItem* action) {
    if (action == m_multiSelectAction) return;
    if (m_multiSelectAction) {
        disconnect(m_multiSelectAction, nullptr, this, nullptr);
        // The replaced action stays the list's, as before it was set.
        if (m_multiSelectSet && m_multiSelectSet->remove(m_multiSelectAction)) m_multiSelectAction->setParent(this);
    }
    m_multiSelectAction = action;
    if (!action) return;
    if (!m_multiSelectSet) m_multiSelectSet = new ActionSet(this);
    m_multiSelectSet->add(action);
    connect(action, &AbstractActionItem::triggered, this, [this] { m_multiSelect->setActive(true); });
}

ActionSet* ListView::multiSelectActionSet() const { return m_multiSelectAction ? m_multiSelectSet.data() : nullptr; }

// ---- scrolling

void ListView::scrollToPosition(int position, int animation) {
    Q_UNUSED(animation);
    ListScrollTarget target;
    target.kind = position == ScrollPosition::End ? ListScrollTarget::End : ListScrollTarget::Beginning;
    prv_setTarget(target);
}

void ListView::scrollToItem(QVariantList const& indexPath, int animation) {
    Q_UNUSED(animation);
    ListScrollTarget target;
    target.kind = ListScrollTarget::RowBottom;
    target.path = indexPath;
    prv_setTarget(target);
}

void ListView::scrollToItemTop(QVariantList const& indexPath, int top) {
    ListScrollTarget target;
    target.kind = ListScrollTarget::RowTop;
    target.path = indexPath;
    target.top = top;
    prv_setTarget(target);
}

namespace {

QList<QPair<QPointer<ListView>, QPointer<QObject const>>>& prv_asked() {
    static QList<QPair<QPointer<ListView>, QPointer<QObject const>>> asked;
    return asked;
}

}  // namespace

void ListView::bringIntoView(QObject const* node) {
    for (QObject const* at = node; at && at->parent(); at = at->parent())
        if (auto* list = qobject_cast<ListView*>(at->parent()); list && list->leadingVisual() == at) {
            // The newest ask of a list holds.
            auto& asked = prv_asked();
            asked.erase(
                std::remove_if(asked.begin(), asked.end(), [list](auto const& each) { return each.first == list; }),
                asked.end());
            asked.append({list, node});
            return;
        }
}

QList<QPair<QPointer<ListView>, QPointer<QObject const>>> ListView::takeBroughtIntoView() {
    auto taken = prv_asked();
    prv_asked().clear();
    return taken;
}

void ListView::prv_setTarget(ListScrollTarget target) {
    m_target = std::move(target);
    m_shownEnd = -1;
    prv_follow();
}

QVariant ListView::lastScrollTarget() const {
    switch (m_target.kind) {
    case ListScrollTarget::Unset: return QVariant();
    case ListScrollTarget::Beginning: return int(ScrollPosition::Beginning);
    case ListScrollTarget::End: return int(ScrollPosition::End);
    default: return m_target.path;
    }
}

bool ListView::isAtEnd() const {
    if (m_rows.empty()) return true;
    if (m_shownEnd >= 0) return m_shownEnd == 1;
    switch (m_target.kind) {
    case ListScrollTarget::Unset: return m_stickToEdgePolicy == ListStickToEdgePolicy::End;
    case ListScrollTarget::Beginning: return false;
    case ListScrollTarget::End: return true;
    default: return prv_targetRow() >= rowCount() - 1;
    }
}

int ListView::prv_targetRow() const {
    int const count = rowCount();
    bool const end = m_target.kind == ListScrollTarget::End ||
                     (m_target.kind == ListScrollTarget::Unset && m_stickToEdgePolicy == ListStickToEdgePolicy::End);
    if (end) return count - 1;
    if (m_target.kind == ListScrollTarget::Unset || m_target.kind == ListScrollTarget::Beginning) return 0;
    int const row = rowIndexOf(m_target.path);
    if (row >= 0) return row;
    // A path past the rows names the last.
    return m_target.path.isEmpty() || m_target.path[0].toInt() < 0 ? 0 : count - 1;
}

void ListView::prv_keepViewport(QVariantList const& changed, int shift, bool wasAtEnd) {
    if (wasAtEnd && m_stickToEdgePolicy == ListStickToEdgePolicy::End) {
        m_target = ListScrollTarget();
        m_target.kind = ListScrollTarget::End;
        m_shownEnd = -1;
        return;
    }
    if (m_target.kind != ListScrollTarget::RowBottom && m_target.kind != ListScrollTarget::RowTop) return;
    QVariantList& path = m_target.path;
    int const level = int(changed.size()) - 1;
    if (level < 0 || level >= path.size() || path.mid(0, level) != changed.mid(0, level)) return;
    int const at = changed[level].toInt();
    int const index = path[level].toInt();
    if (index < at || (shift < 0 && index == at)) {
        // The target's own header went: its row is the header's place.
        if (shift < 0 && index == at && level < path.size() - 1) path = path.mid(0, level + 1);
        return;
    }
    path[level] = index + shift;
}

// ---- the window of realised rows

std::vector<int> const& ListView::prv_starts() const {
    if (m_startsKnown) return m_starts;
    m_starts.resize(m_rows.size() + 1);
    int at = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_starts[i] = at;
        at += 1 + int(m_rows[i].children.size());
    }
    m_starts[m_rows.size()] = at;
    m_startsKnown = true;
    return m_starts;
}

void ListView::prv_countChildren() {
    m_childRows = 0;
    for (Row const& row : m_rows) m_childRows += int(row.children.size());
}

int ListView::rowCount() const { return prv_flat() ? int(m_rows.size()) : prv_starts().back(); }

QVariantList ListView::pathAt(int row) const {
    if (prv_flat()) return row >= 0 && size_t(row) < m_rows.size() ? QVariantList{row} : QVariantList();
    std::vector<int> const& starts = prv_starts();
    if (row < 0 || row >= starts.back()) return QVariantList();
    auto const next = std::upper_bound(starts.begin(), starts.end(), row);
    int const top = int(next - starts.begin()) - 1;
    if (row == starts[size_t(top)]) return QVariantList{top};
    return QVariantList{top, row - starts[size_t(top)] - 1};
}

int ListView::rowIndexOf(QVariantList const& indexPath) const {
    if (indexPath.isEmpty() || indexPath.size() > 2) return -1;
    int const top = indexPath[0].toInt();
    if (top < 0 || size_t(top) >= m_rows.size()) return -1;
    int const start = prv_flat() ? top : prv_starts()[size_t(top)];
    if (indexPath.size() == 1) return start;
    int const child = indexPath[1].toInt();
    if (child < 0 || size_t(child) >= m_rows[size_t(top)].children.size()) return -1;
    return start + 1 + child;
}

ListView::Row* ListView::prv_rowAt(int row) { return prv_find(pathAt(row)); }

VisualNode* ListView::realize(QVariantList const& indexPath) {
    prv_settle();
    int const row = rowIndexOf(indexPath);
    if (row < 0 || !m_model) return nullptr;
    prv_realizeRange(row, row);
    Row const* record = prv_find(indexPath);
    return record ? record->node.data() : nullptr;
}

void ListView::prv_realizeRange(int first, int last) {
    int const count = rowCount();
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (first > last || !m_model) return;
    // Far from the window, a new one; next to it or over it, the window grows to hold the rows.
    if (m_to < m_from || last < m_from - st_window || first > m_to + st_window) {
        prv_releaseOutside(1, 0);
        m_from = first;
        m_to = last;
    } else {
        m_from = std::min(m_from, first);
        m_to = std::max(m_to, last);
    }
    // Never more than the most a window holds: what lies farthest from the rows asked for goes.
    if (m_to - m_from + 1 > st_windowMost) {
        if (m_to - last > first - m_from)
            prv_releaseOutside(m_from, std::max(last, m_from + st_windowMost - 1));
        else
            prv_releaseOutside(std::min(first, m_to - st_windowMost + 1), m_to);
    }
    for (int i = m_from; i <= m_to; ++i) {
        QVariantList const path = pathAt(i);
        if (Row* row = prv_find(path); row && !row->realized) prv_realize(*row, path);
    }
}

void ListView::prv_releaseOutside(int first, int last) {
    if (m_to < m_from) return;
    for (int i = m_from; i <= m_to; ++i)
        if (i < first || i > last)
            if (Row* row = prv_rowAt(i)) prv_release(*row);
    if (first > last || last < m_from || first > m_to) {
        m_from = 0;
        m_to = -1;
        return;
    }
    m_from = std::max(m_from, first);
    m_to = std::min(m_to, last);
}

void ListView::prv_follow() {
    int const count = rowCount();
    if (count == 0 || !m_model) return;
    int const target = prv_targetRow();
    bool const end = target >= count - 1;
    if (m_to < m_from || target < m_from || target > m_to) {
        if (end)
            prv_realizeRange(count - st_window, count - 1);
        else if (target <= 0)
            prv_realizeRange(0, st_window - 1);
        else
            prv_realizeRange(target - st_window / 2, target - st_window / 2 + st_window - 1);
        return;
    }
    // A window that shrank (rows went, a layout trimmed it) grows back to a screen's worth, away
    // from the end the list shows.
    int const want = std::min(count, st_window);
    if (m_to - m_from + 1 >= want) return;
    if (end)
        prv_realizeRange(std::max(0, m_to - want + 1), m_to);
    else
        prv_realizeRange(m_from, std::min(count - 1, m_from + want - 1));
    if (m_to - m_from + 1 < want)
        prv_realizeRange(end ? m_from : std::max(0, m_to - want + 1),
                         end ? std::min(count - 1, m_from + want - 1) : m_to);
}

void ListView::prv_followLater() {
    m_unsettled = true;
    if (m_settleQueued) return;
    m_settleQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_settleQueued = false;
            prv_settle();
        },
        Qt::QueuedConnection);
}

void ListView::prv_settle() const {
    if (!m_unsettled) return;
    auto* self = const_cast<ListView*>(this);
    self->m_unsettled = false;
    self->prv_follow();
}

QList<QPair<QVariantList, VisualNode*>> ListView::realizedRows() const {
    prv_settle();
    QList<QPair<QVariantList, VisualNode*>> rows;
    for (int i = m_from; i <= m_to; ++i) {
        QVariantList const path = pathAt(i);
        Row const* row = prv_find(path);
        if (row && row->node) rows.append({path, row->node.data()});
    }
    return rows;
}

void ListView::setShownRows(int first, int last, bool beginning, bool end) {
    m_shownEnd = end ? 1 : 0;
    Shown const shown{true, beginning, end, first <= last ? pathAt(first) : QVariantList()};
    if (!(shown == m_told)) {
        m_told = shown;
        prv_tellLater();
    }
    if (first > last) return;
    int const margin = std::max(st_margin, last - first + 1);
    prv_releaseOutside(first - margin, last + margin);
    if (m_to < m_from) prv_follow();
}

void ListView::setUserScrolling(bool scrolling) {
    m_userScrolling = scrolling;
    if (!scrolling) {
        prv_tellLater();
        return;
    }
    for (ListScrollStateHandler* handler : findChildren<ListScrollStateHandler*>(QString(), Qt::FindDirectChildrenOnly))
        handler->setState(handler->isAtBeginning(), handler->isAtEnd(), true, handler->firstVisibleItem());
}

void ListView::prv_tellLater() {
    if (m_tellQueued) return;
    m_tellQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { prv_tell(); }, Qt::QueuedConnection);
}

void ListView::prv_tell() {
    m_tellQueued = false;
    for (ListScrollStateHandler* handler :
         findChildren<ListScrollStateHandler*>(QString(), Qt::FindDirectChildrenOnly)) {
        bool const beginning = m_told.known ? m_told.beginning : handler->isAtBeginning();
        bool const end = m_told.known ? m_told.end : handler->isAtEnd();
        QVariantList const first = m_told.known ? m_told.first : handler->firstVisibleItem();
        // Where it came to rest is told while it still scrolls: what leaves an end then is the
        // user's doing.
        handler->setState(beginning, end, handler->isScrolling() || m_userScrolling, first);
        if (!m_userScrolling) handler->setState(beginning, end, false, first);
    }
}

int ListView::knownHeight(int row, int width) const {
    Row const* record = prv_find(pathAt(row));
    return record && record->heightWidth == width ? record->height : -1;
}

void ListView::setKnownHeight(int row, int width, int height) {
    Row* record = prv_rowAt(row);
    if (!record) return;
    if (m_heightsKnown && width == m_heightWidth) {
        if (record->heightWidth == width && record->height >= 0) {
            m_heightSum -= record->height;
            --m_heightCount;
        }
        if (height >= 0) {
            m_heightSum += height;
            ++m_heightCount;
        }
    }
    record->height = height;
    record->heightWidth = width;
}

qint64 ListView::knownHeights(int width, int* known) const {
    if (!m_heightsKnown || width != m_heightWidth) {
        m_heightSum = 0;
        m_heightCount = 0;
        prv_walk([&](Row const& row, QVariantList const&) {
            if (row.heightWidth != width || row.height < 0) return;
            m_heightSum += row.height;
            ++m_heightCount;
        });
        m_heightWidth = width;
        m_heightsKnown = true;
    }
    if (known) *known = m_heightCount;
    return m_heightSum;
}

int ListView::estimatedHeight(int width, int fallback) const {
    int known = 0;
    qint64 const sum = knownHeights(width, &known);
    return known ? int(sum / known) : fallback;
}

// ---- rows

QString ListView::prv_type(QVariantList const& indexPath, QVariant const& data) const {
    return m_mapper ? m_mapper->itemType(data, indexPath) : m_model->itemType(indexPath);
}

VisualNode* ListView::prv_create(QString const& type, QVariant const& data) {
    auto& pool = m_pool[type];
    while (m_recycle && !pool.isEmpty()) {
        QPointer<VisualNode> node = pool.takeLast();
        if (!node) continue;
        node->setVisible(true);
        return node;
    }
    VisualNode* node = nullptr;
    auto const component = std::find_if(m_components.begin(), m_components.end(),
                                        [&type](ListItemComponent const* c) { return c->matches(type); });
    if (m_provider)
        node = m_provider->createItem(this, type);
    else if (component != m_components.end())
        node = (*component)->create(data);
    else if (type == QLatin1String("header"))
        node = new Header;
    else
        node = new StandardListItem;
    if (node) node->setParent(this);
    return node;
}

void ListView::prv_bind(Row& row, QVariantList const& indexPath) {
    if (!row.node) return;
    if (m_provider) {
        m_provider->updateItem(this, row.node, row.type, indexPath, row.data);
    } else if (ListItemComponent::bind(row.node, row.data)) {
        // A document's layout reads its data itself.
    } else if (auto* header = qobject_cast<Header*>(row.node)) {
        header->setTitle(prv_text(row.data));
    } else if (auto* item = qobject_cast<StandardListItem*>(row.node)) {
        item->setTitle(prv_text(row.data));
    }
    if (auto* listener = dynamic_cast<ListItemListener*>(row.node.data())) listener->reset(row.selected, row.active);
}

void ListView::prv_realize(Row& row, QVariantList const& indexPath) {
    row.realized = true;
    row.data = m_model->data(indexPath);
    row.type = prv_type(indexPath, row.data);
    row.node = prv_create(row.type, row.data);
    prv_bind(row, indexPath);
}

ListView::Row ListView::prv_record(QVariantList const& indexPath) {
    Row row;
    if (indexPath.size() == 1 && m_model->hasChildren(indexPath))
        row.children = prv_makeLevel<std::vector<Row>>(indexPath);
    return row;
}

template <class Level>
Level ListView::prv_makeLevel(QVariantList const& parentPath) {
    Level level;
    int count = m_model->childCount(parentPath);
    for (int i = 0; i < count; ++i) level.push_back(prv_record(parentPath + QVariantList{i}));
    return level;
}

void ListView::prv_reread(Row& row, QVariantList const& indexPath) {
    if (!row.realized) return;
    row.data = m_model->data(indexPath);
    QString type = prv_type(indexPath, row.data);
    if (type != row.type || !row.node) {
        Row old;
        old.node = row.node;
        old.type = row.type;
        prv_drop(old);
        row.type = type;
        row.node = prv_create(type, row.data);
    }
    prv_bind(row, indexPath);
}

void ListView::prv_release(Row& row) {
    row.realized = false;
    row.data = QVariant();
    if (!row.node) return;
    // A row waiting in its pool is no row: nothing finds it shown.
    if (m_recycle) {
        row.node->setVisible(false);
        m_pool[row.type].append(row.node);
    } else {
        delete row.node.data();
    }
    row.node = nullptr;
}

void ListView::prv_drop(Row& row) {
    for (Row& child : row.children) prv_drop(child);
    row.children.clear();
    prv_release(row);
}

void ListView::prv_dropAll() {
    for (Row& row : m_rows) prv_drop(row);
    m_rows.clear();
    m_childRows = 0;
    m_from = 0;
    m_to = -1;
    prv_shapeChanged();
    prv_heightsChanged();
}

void ListView::prv_rebuild() {
    prv_dropAll();
    m_shownEnd = -1;
    if (!m_model) return;
    m_rows = prv_makeLevel<TopRows>(QVariantList());
    prv_countChildren();
    prv_shapeChanged();
    prv_follow();
}

ListView::Row* ListView::prv_find(QVariantList const& indexPath) {
    return const_cast<Row*>(static_cast<ListView const*>(this)->prv_find(indexPath));
}

namespace {

// The record of the path among the top level's records (a flat list's items, or headers with their
// children); null for none.
template <class Top>
auto recordIn(Top& top, QVariantList const& path) -> decltype(&top[0]) {
    if (path.isEmpty() || path.size() > 2) return nullptr;
    int const i = path[0].toInt();
    if (i < 0 || size_t(i) >= top.size()) return nullptr;
    auto* row = &top[size_t(i)];
    if (path.size() == 1) return row;
    int const j = path[1].toInt();
    return j >= 0 && size_t(j) < row->children.size() ? &row->children[size_t(j)] : nullptr;
}

}  // namespace

ListView::Row const* ListView::prv_find(QVariantList const& indexPath) const { return recordIn(m_rows, indexPath); }

int ListView::prv_levelSize(QVariantList const& indexPath) const {
    if (indexPath.size() == 1) return int(m_rows.size());
    if (indexPath.size() != 2) return -1;
    Row const* parent = prv_find(indexPath.mid(0, 1));
    return parent ? int(parent->children.size()) : -1;
}

void ListView::prv_insertRecord(QVariantList const& indexPath, Row row) {
    int const i = indexPath.last().toInt();
    if (indexPath.size() == 1) {
        m_childRows += int(row.children.size());
        m_rows.insert(m_rows.begin() + i, std::move(row));
        return;
    }
    ++m_childRows;
    std::vector<Row>& children = prv_find(indexPath.mid(0, 1))->children;
    children.insert(children.begin() + i, std::move(row));
}

void ListView::prv_eraseRecord(QVariantList const& indexPath) {
    Row& gone = *prv_find(indexPath);
    prv_forgetHeights(gone);
    m_childRows -= indexPath.size() == 1 ? int(gone.children.size()) : 1;
    prv_drop(gone);
    int const i = indexPath.last().toInt();
    if (indexPath.size() == 1) {
        m_rows.erase(m_rows.begin() + i);
        return;
    }
    std::vector<Row>& children = prv_find(indexPath.mid(0, 1))->children;
    children.erase(children.begin() + i);
}

void ListView::prv_forgetHeights(Row const& row) {
    for (Row const& child : row.children) prv_forgetHeights(child);
    if (!m_heightsKnown || row.heightWidth != m_heightWidth || row.height < 0) return;
    m_heightSum -= row.height;
    --m_heightCount;
}

template <class F>
void ListView::prv_walk(F const& f) const {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        f(m_rows[i], QVariantList{int(i)});
        for (size_t j = 0; j < m_rows[i].children.size(); ++j) f(m_rows[i].children[j], QVariantList{int(i), int(j)});
    }
}

// ---- model signals

void ListView::prv_itemAdded(QVariantList indexPath) {
    int const siblings = prv_levelSize(indexPath);
    int i = indexPath.isEmpty() ? -1 : indexPath.last().toInt();
    if (siblings < 0 || i < 0 || i > siblings) {
        // A path that does not fit the rows: start again from the model.
        prv_rebuild();
        return;
    }
    bool const wasAtEnd = isAtEnd();
    // Where the rows go in walking order: before the row now at the path, or after its last sibling.
    int const at = i < siblings            ? rowIndexOf(indexPath)
                   : indexPath.size() == 1 ? rowCount()
                                           : rowIndexOf(indexPath.mid(0, 1)) + 1 + i;
    Row row = prv_record(indexPath);
    int const added = 1 + int(row.children.size());
    prv_insertRecord(indexPath, std::move(row));
    prv_shapeChanged();
    m_shownEnd = -1;
    prv_keepViewport(indexPath, 1, wasAtEnd);
    bool const windowed = m_to >= m_from;
    if (windowed && at < m_from) {
        m_from += added;
        m_to += added;
    } else if (windowed && (at <= m_to || (at == m_to + 1 && (wasAtEnd || m_to - m_from + 1 < st_window)))) {
        // Rows that come in the window, or at its end while the list shows its end, are realised.
        m_to += added;
        for (int r = at; r < at + added; ++r) {
            QVariantList const path = pathAt(r);
            if (Row* made = prv_find(path)) prv_realize(*made, path);
        }
        if (m_to - m_from + 1 > st_windowMost) {
            int const target = prv_targetRow();
            if (target - m_from > m_to - target)
                prv_releaseOutside(m_to - st_windowMost + 1, m_to);
            else
                prv_releaseOutside(m_from, m_from + st_windowMost - 1);
        }
    }
    prv_followLater();
}

void ListView::prv_itemUpdated(QVariantList indexPath) {
    Row* row = prv_find(indexPath);
    if (!row) {
        prv_rebuild();
        return;
    }
    prv_reread(*row, indexPath);
}

void ListView::prv_itemRemoved(QVariantList indexPath) {
    int const siblings = prv_levelSize(indexPath);
    int i = indexPath.isEmpty() ? -1 : indexPath.last().toInt();
    if (siblings < 0 || i < 0 || i >= siblings) {
        prv_rebuild();
        return;
    }
    bool const wasAtEnd = isAtEnd();
    int const at = rowIndexOf(indexPath);
    int const removed = 1 + int(prv_find(indexPath)->children.size());
    prv_eraseRecord(indexPath);
    prv_shapeChanged();
    // The window in the numbers after the removal.
    if (m_to >= m_from) {
        int const from = m_from < at ? m_from : std::max(at, m_from - removed);
        int const to = m_to < at ? m_to : (m_to >= at + removed ? m_to - removed : at - 1);
        m_from = from;
        m_to = to;
        if (m_to < m_from) {
            m_from = 0;
            m_to = -1;
        }
    }
    m_shownEnd = -1;
    prv_keepViewport(indexPath, -1, wasAtEnd);
    prv_followLater();
}

void ListView::prv_itemsChanged(DataModelChangeType::Type type, QSharedPointer<DataModel::IndexMapper> mapper) {
    if (!m_model) return;
    if (type == DataModelChangeType::AddRemove && mapper) {
        prv_remap(*mapper);
        return;
    }
    if (type == DataModelChangeType::Update) {
        bool sameShape = int(m_rows.size()) == m_model->childCount(QVariantList());
        prv_walk([&](Row const& row, QVariantList const& path) {
            if (path.size() == 1 && sameShape)
                sameShape = int(row.children.size()) == (m_model->hasChildren(path) ? m_model->childCount(path) : 0);
        });
        if (sameShape) {
            for (int r = m_from; r <= m_to; ++r) {
                QVariantList const path = pathAt(r);
                if (Row* row = prv_find(path)) prv_reread(*row, path);
            }
            return;
        }
    }
    prv_rebuild();
}

void ListView::prv_remap(DataModel::IndexMapper const& mapper) {
    // The new shape, bare; kept records move in (their realised rows without being read again),
    // the rest are new.
    TopRows fresh(size_t(qMax(m_model->childCount(QVariantList()), 0)));
    for (size_t i = 0; i < fresh.size(); ++i) {
        QVariantList path{int(i)};
        if (m_model->hasChildren(path)) fresh[i].children.resize(size_t(qMax(m_model->childCount(path), 0)));
    }
    auto slot = [&fresh](QVariantList const& path) { return recordIn(fresh, path); };
    bool const wasAtEnd = isAtEnd();
    QList<QVariantList> moved;
    std::set<std::pair<int, int>> taken;
    TopRows old = std::move(m_rows);
    m_rows.clear();
    auto place = [&](Row& row, QVariantList const& oldPath) {
        QVariantList newPath;
        int replacement = -1;
        if (!mapper.newIndexPath(&newPath, &replacement, oldPath)) return;
        Row* target = newPath.isEmpty() ? nullptr : slot(newPath);
        if (!target || !taken.insert({newPath[0].toInt(), newPath.value(1, -1).toInt()}).second) return;
        target->node = row.node;
        target->realized = row.realized;
        target->type = row.type;
        target->data = row.data;
        target->selected = row.selected;
        target->active = row.active;
        target->height = row.height;
        target->heightWidth = row.heightWidth;
        if (row.realized) moved << newPath;
        row.node = nullptr;
        row.realized = false;
    };
    for (size_t i = 0; i < old.size(); ++i) {
        place(old[i], QVariantList{int(i)});
        for (size_t j = 0; j < old[i].children.size(); ++j) place(old[i].children[j], QVariantList{int(i), int(j)});
    }
    for (Row& row : old) prv_drop(row);
    m_rows = std::move(fresh);
    prv_countChildren();
    prv_shapeChanged();
    prv_heightsChanged();
    if (m_target.kind == ListScrollTarget::RowBottom || m_target.kind == ListScrollTarget::RowTop) {
        QVariantList newPath;
        int replacement = -1;
        if (mapper.newIndexPath(&newPath, &replacement, m_target.path) && !newPath.isEmpty()) m_target.path = newPath;
    }
    if (wasAtEnd && m_stickToEdgePolicy == ListStickToEdgePolicy::End) {
        m_target = ListScrollTarget();
        m_target.kind = ListScrollTarget::End;
    }
    m_shownEnd = -1;
    // The window spans the kept rows when they are near each other, else it starts again where
    // the list is scrolled to.
    int first = -1;
    int last = -1;
    for (QVariantList const& path : moved) {
        int const row = rowIndexOf(path);
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    m_from = first < 0 ? 0 : first;
    m_to = first < 0 ? -1 : last;
    if (m_to >= m_from && m_to - m_from + 1 > st_windowMost) {
        int const target = std::clamp(prv_targetRow(), m_from, m_to);
        prv_releaseOutside(target - st_window / 2, target + st_window / 2);
    }
    // Rows between kept ones are realised; so are those around the target when it moved away.
    prv_realizeRange(m_from, m_to);
    prv_follow();
}

// ---- selection and hooks

void ListView::select(QVariantList const& indexPath, bool selected) {
    Row* row = prv_find(indexPath);
    if (!row || row->selected == selected) return;
    row->selected = selected;
    if (auto* listener = dynamic_cast<ListItemListener*>(row->node.data())) listener->select(selected);
    emit selectionChanged(indexPath, selected);
}

void ListView::tap(QVariantList const& indexPath) {
    // A finger presses the row and lifts: the row is active in between, as on the phone, where
    // pages learn of the row a user chose from that.
    QPointer<ListView> const self(this);
    press(indexPath, true);
    if (!self) return;
    press(indexPath, false);
    if (!self) return;
    Row const* row = prv_find(indexPath);
    bool const choosing = m_selectionMode == ListSelectionMode::Multiple || m_multiSelect->isActive();
    // A header groups rows: it is not one to choose.
    if (choosing && row && row->children.empty())
        select(indexPath, !row->selected);
    else
        trigger(indexPath);
}

void ListView::selectAll() {
    auto mark = [](Row& row) {
        if (!row.children.empty() || row.selected) return;
        row.selected = true;
        if (auto* listener = dynamic_cast<ListItemListener*>(row.node.data())) listener->select(true);
    };
    for (Row& row : m_rows) {
        mark(row);
        for (Row& child : row.children) mark(child);
    }
    emit selectionChanged(QVariantList(), true);
}

void ListView::clearSelection() {
    auto unmark = [](Row& row) {
        if (!row.selected) return;
        row.selected = false;
        if (auto* listener = dynamic_cast<ListItemListener*>(row.node.data())) listener->select(false);
    };
    for (Row& row : m_rows) {
        unmark(row);
        for (Row& child : row.children) unmark(child);
    }
    emit selectionChanged(QVariantList(), false);
}

QVariantList ListView::selectionList() const {
    QVariantList paths;
    prv_walk([&paths](Row const& row, QVariantList const& path) {
        if (row.selected) paths.append(QVariant(path));
    });
    return paths;
}

QVariantList ListView::indexPathOf(QObject const* node) const {
    for (QObject const* at = node; at && at != this; at = at->parent())
        for (int i = m_from; i <= m_to; ++i) {
            QVariantList const path = pathAt(i);
            Row const* row = prv_find(path);
            if (row && row->node == at) return path;
        }
    return QVariantList();
}

VisualNode* ListView::rowApart(QVariantList const& indexPath) {
    Row* record = prv_find(indexPath);
    if (!record || !m_model) return nullptr;
    if (record->node) return record->node;
    Row apart;
    apart.data = m_model->data(indexPath);
    apart.type = prv_type(indexPath, apart.data);
    apart.selected = record->selected;
    QPointer<VisualNode>& made = m_apart[apart.type];
    if (!made) {
        // Made new: a pooled row may be one a stale picture still names as another's.
        bool const recycle = m_recycle;
        m_recycle = false;
        made = prv_create(apart.type, apart.data);
        m_recycle = recycle;
    }
    apart.node = made;
    prv_bind(apart, indexPath);
    if (made) made->setProperty(st_apartPath, indexPath);
    return made;
}

QVariantList ListView::apartPath(QObject const* node) {
    return node ? node->property(st_apartPath).toList() : QVariantList();
}

bool ListView::isSelected(QVariantList const& indexPath) const {
    Row const* row = prv_find(indexPath);
    return row && row->selected;
}

QList<VisualNode*> ListView::rows() const {
    QList<VisualNode*> nodes;
    for (auto const& realized : realizedRows()) nodes.append(realized.second);
    return nodes;
}

VisualNode* ListView::rowAt(QVariantList const& indexPath) const {
    prv_settle();
    Row const* row = prv_find(indexPath);
    return row ? row->node.data() : nullptr;
}

void ListView::press(QVariantList const& indexPath, bool active) {
    Row* row = prv_find(indexPath);
    if (!row) return;
    row->active = active;
    if (auto* listener = dynamic_cast<ListItemListener*>(row->node.data())) listener->activate(active);
    emit activationChanged(indexPath, active);
}

int ListView::pooledCount() const {
    int count = 0;
    for (auto const& pool : m_pool)
        for (auto const& node : pool) count += node ? 1 : 0;
    return count;
}

QString ListView::verify() const {
    prv_settle();
    if (!m_model) return m_rows.empty() ? QString() : QStringLiteral("rows without a model");
    QString difference;
    auto check = [&](Row const& row, QVariantList const& path) {
        if (!difference.isEmpty()) return;
        int const number = rowIndexOf(path);
        bool const inWindow = number >= m_from && number <= m_to;
        if (row.realized != inWindow) {
            difference = QStringLiteral("row %1 is %2 out of the window %3-%4")
                             .arg(prv_pathText(path), row.realized ? "realised" : "not realised")
                             .arg(m_from)
                             .arg(m_to);
            return;
        }
        if (!row.realized) return;
        QVariant data = m_model->data(path);
        if (!row.node)
            difference = QStringLiteral("no row at %1").arg(prv_pathText(path));
        else if (row.type != prv_type(path, data))
            difference = QStringLiteral("type of %1 is %2").arg(prv_pathText(path), row.type);
        else if (row.data != data)
            difference = QStringLiteral("stale data at %1").arg(prv_pathText(path));
    };
    int count = m_model->childCount(QVariantList());
    if (int(m_rows.size()) != count) return QStringLiteral("%1 rows, model has %2").arg(m_rows.size()).arg(count);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        QVariantList path{int(i)};
        check(m_rows[i], path);
        int children = m_model->hasChildren(path) ? m_model->childCount(path) : 0;
        if (int(m_rows[i].children.size()) != children)
            return QStringLiteral("%1 rows under %2, model has %3")
                .arg(m_rows[i].children.size())
                .arg(prv_pathText(path))
                .arg(children);
        for (size_t j = 0; j < m_rows[i].children.size(); ++j)
            check(m_rows[i].children[j], QVariantList{int(i), int(j)});
    }
    return difference;
}

}  // namespace wm::rillwork
