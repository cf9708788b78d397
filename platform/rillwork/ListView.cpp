#include "platform/rillwork/ListView.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItemComponent.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/detail/QmlList.h"

#include <algorithm>

namespace wm::rillwork {

namespace {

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

void ListView::scrollToPosition(int position, int animation) {
    Q_UNUSED(animation);
    m_scrollTarget = position;
}

void ListView::scrollToItem(QVariantList const& indexPath, int animation) {
    Q_UNUSED(animation);
    m_scrollTarget = indexPath;
}

bool ListView::isAtEnd() const {
    if (m_rows.empty()) return true;
    if (!m_scrollTarget.isValid()) return m_stickToEdgePolicy == ListStickToEdgePolicy::End;
    if (m_scrollTarget.userType() != QMetaType::QVariantList) return m_scrollTarget.toInt() == ScrollPosition::End;
    QVariantList const path = m_scrollTarget.toList();
    return path.size() == 1 && path[0].toInt() >= int(m_rows.size()) - 1;
}

void ListView::prv_keepViewport(int i, int shift, bool wasAtEnd) {
    if (wasAtEnd && m_stickToEdgePolicy == ListStickToEdgePolicy::End) {
        m_scrollTarget = int(ScrollPosition::End);
        return;
    }
    if (m_scrollTarget.userType() != QMetaType::QVariantList) return;
    QVariantList path = m_scrollTarget.toList();
    if (path.isEmpty() || path[0].toInt() < i || (shift < 0 && path[0].toInt() == i)) return;
    path[0] = path[0].toInt() + shift;
    m_scrollTarget = path;
}

// ---- rows

QString ListView::prv_type(QVariantList const& indexPath, QVariant const& data) const {
    return m_mapper ? m_mapper->itemType(data, indexPath) : m_model->itemType(indexPath);
}

VisualNode* ListView::prv_create(QString const& type, QVariant const& data) {
    auto& pool = m_pool[type];
    while (m_recycle && !pool.isEmpty()) {
        QPointer<VisualNode> node = pool.takeLast();
        if (node) return node;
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

ListView::Row ListView::prv_make(QVariantList const& indexPath, bool withChildren) {
    Row row;
    row.data = m_model->data(indexPath);
    row.type = prv_type(indexPath, row.data);
    row.node = prv_create(row.type, row.data);
    prv_bind(row, indexPath);
    if (withChildren && indexPath.size() == 1 && m_model->hasChildren(indexPath))
        row.children = prv_makeLevel(indexPath);
    return row;
}

std::vector<ListView::Row> ListView::prv_makeLevel(QVariantList const& parentPath) {
    std::vector<Row> level;
    int count = m_model->childCount(parentPath);
    level.reserve(size_t(qMax(count, 0)));
    for (int i = 0; i < count; ++i) level.push_back(prv_make(parentPath + QVariantList{i}, true));
    return level;
}

void ListView::prv_reread(Row& row, QVariantList const& indexPath) {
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

void ListView::prv_drop(Row& row) {
    for (Row& child : row.children) prv_drop(child);
    row.children.clear();
    if (!row.node) return;
    if (m_recycle)
        m_pool[row.type].append(row.node);
    else
        delete row.node.data();
    row.node = nullptr;
}

void ListView::prv_dropAll() {
    for (Row& row : m_rows) prv_drop(row);
    m_rows.clear();
}

void ListView::prv_rebuild() {
    prv_dropAll();
    if (m_model) m_rows = prv_makeLevel(QVariantList());
}

ListView::Row* ListView::prv_find(QVariantList const& indexPath) {
    return const_cast<Row*>(static_cast<ListView const*>(this)->prv_find(indexPath));
}

ListView::Row const* ListView::prv_find(QVariantList const& indexPath) const {
    std::vector<Row> const* level = &m_rows;
    Row const* row = nullptr;
    for (QVariant const& index : indexPath) {
        int i = index.toInt();
        if (!level || i < 0 || size_t(i) >= level->size()) return nullptr;
        row = &(*level)[size_t(i)];
        level = &row->children;
    }
    return row;
}

std::vector<ListView::Row>* ListView::prv_siblings(QVariantList const& indexPath) {
    if (indexPath.size() == 1) return &m_rows;
    if (indexPath.size() == 2) {
        Row* parent = prv_find(indexPath.mid(0, 1));
        return parent ? &parent->children : nullptr;
    }
    return nullptr;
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
    std::vector<Row>* siblings = prv_siblings(indexPath);
    int i = indexPath.isEmpty() ? -1 : indexPath.last().toInt();
    if (!siblings || i < 0 || size_t(i) > siblings->size()) {
        // A path that does not fit the rows: start again from the model.
        prv_rebuild();
        return;
    }
    bool const wasAtEnd = isAtEnd();
    Row row = prv_make(indexPath, true);
    siblings = prv_siblings(indexPath);
    siblings->insert(siblings->begin() + i, std::move(row));
    if (indexPath.size() == 1) prv_keepViewport(i, 1, wasAtEnd);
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
    std::vector<Row>* siblings = prv_siblings(indexPath);
    int i = indexPath.isEmpty() ? -1 : indexPath.last().toInt();
    if (!siblings || i < 0 || size_t(i) >= siblings->size()) {
        prv_rebuild();
        return;
    }
    bool const wasAtEnd = isAtEnd();
    prv_drop((*siblings)[size_t(i)]);
    siblings->erase(siblings->begin() + i);
    if (indexPath.size() == 1) prv_keepViewport(i, -1, wasAtEnd);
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
            for (size_t i = 0; i < m_rows.size(); ++i) {
                prv_reread(m_rows[i], QVariantList{int(i)});
                for (size_t j = 0; j < m_rows[i].children.size(); ++j)
                    prv_reread(m_rows[i].children[j], QVariantList{int(i), int(j)});
            }
            return;
        }
    }
    prv_rebuild();
}

void ListView::prv_remap(DataModel::IndexMapper const& mapper) {
    // The new shape, empty; kept rows move in without being read again, the rest are made.
    std::vector<Row> fresh(size_t(qMax(m_model->childCount(QVariantList()), 0)));
    for (size_t i = 0; i < fresh.size(); ++i) {
        QVariantList path{int(i)};
        if (m_model->hasChildren(path)) fresh[i].children.resize(size_t(qMax(m_model->childCount(path), 0)));
    }
    auto slot = [&fresh](QVariantList const& path) -> Row* {
        std::vector<Row>* level = &fresh;
        Row* row = nullptr;
        for (QVariant const& index : path) {
            int i = index.toInt();
            if (!level || i < 0 || size_t(i) >= level->size()) return nullptr;
            row = &(*level)[size_t(i)];
            level = &row->children;
        }
        return row;
    };
    std::vector<Row> old = std::move(m_rows);
    m_rows.clear();
    auto place = [&](Row& row, QVariantList const& oldPath) {
        QVariantList newPath;
        int replacement = -1;
        if (!mapper.newIndexPath(&newPath, &replacement, oldPath)) return;
        Row* target = newPath.isEmpty() ? nullptr : slot(newPath);
        if (!target || target->node) return;
        target->node = row.node;
        target->type = row.type;
        target->data = row.data;
        target->selected = row.selected;
        target->active = row.active;
        row.node = nullptr;
    };
    for (size_t i = 0; i < old.size(); ++i) {
        place(old[i], QVariantList{int(i)});
        for (size_t j = 0; j < old[i].children.size(); ++j) place(old[i].children[j], QVariantList{int(i), int(j)});
    }
    for (Row& row : old) prv_drop(row);
    auto fill = [this](Row& row, QVariantList const& path) {
        if (row.node) return;
        row.data = m_model->data(path);
        row.type = prv_type(path, row.data);
        row.node = prv_create(row.type, row.data);
        prv_bind(row, path);
    };
    for (size_t i = 0; i < fresh.size(); ++i) {
        fill(fresh[i], QVariantList{int(i)});
        for (size_t j = 0; j < fresh[i].children.size(); ++j) fill(fresh[i].children[j], QVariantList{int(i), int(j)});
    }
    m_rows = std::move(fresh);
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
    QVariantList found;
    for (QObject const* at = node; at && found.isEmpty(); at = at->parent()) {
        if (at == this) break;
        prv_walk([&](Row const& row, QVariantList const& path) {
            if (found.isEmpty() && row.node == at) found = path;
        });
    }
    return found;
}

bool ListView::isSelected(QVariantList const& indexPath) const {
    Row const* row = prv_find(indexPath);
    return row && row->selected;
}

QList<VisualNode*> ListView::rows() const {
    QList<VisualNode*> nodes;
    prv_walk([&nodes](Row const& row, QVariantList const&) { nodes.append(row.node.data()); });
    return nodes;
}

VisualNode* ListView::rowAt(QVariantList const& indexPath) const {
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
    if (!m_model) return m_rows.empty() ? QString() : QStringLiteral("rows without a model");
    QString difference;
    auto check = [&](Row const& row, QVariantList const& path) {
        if (!difference.isEmpty()) return;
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
