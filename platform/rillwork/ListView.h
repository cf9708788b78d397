// ListView: realises one row per model item, eagerly and synchronously, through the item
// provider (StandardListItem/Header without one), and keeps the rows in step with the model's
// signals. Rows dropped by a change go to a per-type pool and serve the next row of that type.
#ifndef WM_RILLWORK_LISTVIEW_H
#define WM_RILLWORK_LISTVIEW_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/DataModel.h"

#include <QHash>
#include <QQmlListProperty>
#include <QVariant>

#include <vector>

namespace wm::rillwork {

class ListItemComponent;
class ListItemProvider;
class ListItemTypeMapper;
class ListLayout;
class MultiSelectActionItem;
class ActionSet;
class MultiSelectHandler;

struct ScrollPosition {
    enum Type { Beginning = 0, End = 1 };
};
struct ScrollAnimation {
    enum Type { None = 0, Default = 1 };
};
// What a tap on a row does [ours]: trigger it, or, in a list of multiple selection, as a phone's
// pickers do, toggle its selection (as it does in any list while its multi-select handler is active).
struct ListSelectionMode {
    enum Type { Default = 0, Multiple = 2 };
};
// The edge a list keeps in view while rows come [names ours; End is the callers' 5].
struct ListStickToEdgePolicy {
    enum Type { Default = 0, End = 5 };
};

class ListView : public Control {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::DataModel* dataModel READ dataModel WRITE setDataModel)
    Q_PROPERTY(wm::rillwork::ListItemProvider* listItemProvider READ listItemProvider WRITE setListItemProvider)
    Q_PROPERTY(wm::rillwork::ListLayout* layout READ layout WRITE setLayout)
    Q_PROPERTY(wm::rillwork::VisualNode* leadingVisual READ leadingVisual WRITE setLeadingVisual)
    Q_PROPERTY(wm::rillwork::MultiSelectActionItem* multiSelectAction READ multiSelectAction WRITE setMultiSelectAction)
    Q_PROPERTY(wm::rillwork::MultiSelectHandler* multiSelectHandler READ multiSelectHandler CONSTANT)
    Q_PROPERTY(float topPadding READ topPadding WRITE setTopPadding)
    Q_PROPERTY(int scrollIndicatorMode READ scrollIndicatorMode WRITE setScrollIndicatorMode)
    Q_PROPERTY(int stickToEdgePolicy READ stickToEdgePolicy WRITE setStickToEdgePolicy)
    Q_PROPERTY(int selectionMode READ selectionMode WRITE setSelectionMode)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::ListItemComponent> listItemComponents READ listItemComponentList)
public:
    explicit ListView(QObject* parent = nullptr);
    ~ListView() override;

    DataModel* dataModel() const;
    // Adopts a parentless model; never deletes the one it replaces. Drops every row and
    // realises the new model's.
    void setDataModel(DataModel* model);
    void resetDataModel() { setDataModel(nullptr); }
    ListItemProvider* listItemProvider() const;
    // Same ownership rule as the model; the rows are made again.
    void setListItemProvider(ListItemProvider* provider);
    // Row layouts of the document, used while the list has no provider.
    void addListItemComponent(ListItemComponent* component);
    int listItemComponentCount() const { return m_components.size(); }
    ListItemComponent* listItemComponentAt(int i) const { return m_components.value(i); }
    ListItemTypeMapper* listItemTypeMapper() const { return m_mapper; }
    // Not owned; the rows are made again.
    void setListItemTypeMapper(ListItemTypeMapper* mapper);
    ListLayout* layout() const;
    void setLayout(ListLayout* layout);
    VisualNode* leadingVisual() const;
    void setLeadingVisual(VisualNode* visual);
    MultiSelectActionItem* multiSelectAction() const;
    // Each row's context menu then offers it after the row's own actions while the list is not
    // choosing; triggered, it makes the multi-select handler active.
    void setMultiSelectAction(MultiSelectActionItem* action);
    // The set holding that action, as a row's context menu shows it; null without one.
    ActionSet* multiSelectActionSet() const;
    MultiSelectHandler* multiSelectHandler() const { return m_multiSelect; }
    RW_STORED(float, topPadding, setTopPadding, 0.0f)
    RW_STORED(int, scrollIndicatorMode, setScrollIndicatorMode, 0)
    RW_STORED(int, stickToEdgePolicy, setStickToEdgePolicy, ListStickToEdgePolicy::Default)
    RW_STORED(int, selectionMode, setSelectionMode, ListSelectionMode::Default)

public:
    // The headless viewport is where the list was last scrolled to (lastScrollTarget() reads it
    // back): a position or a row, which it keeps in view while rows come and go before it. A list
    // that sticks to its end starts there and stays there while it shows its end.
    void scrollToPosition(int position, int animation = ScrollAnimation::Default);
    void scrollToItem(QVariantList const& indexPath, int animation = ScrollAnimation::Default);
    QVariant lastScrollTarget() const { return m_scrollTarget; }
    // The viewport shows the last top-level row (an empty list is at its end).
    bool isAtEnd() const;

    // Selection belongs to rows and moves with them.
    void select(QVariantList const& indexPath, bool select = true);
    // Both emit selectionChanged once, with the empty (all-items) path.
    void selectAll();
    void clearSelection();
    QVariantList selectionList() const;
    bool isSelected(QVariantList const& indexPath) const;

    // Test hooks.
    // Realised rows in order (a header, then its children).
    QList<VisualNode*> rows() const;
    VisualNode* rowAt(QVariantList const& indexPath) const;
    // The path of the row that node is or lies in; empty when it is no row's.
    QVariantList indexPathOf(QObject const* node) const;
    void trigger(QVariantList const& indexPath) { emit triggered(indexPath); }
    // A user's tap on the row: presses and releases it (activationChanged true, then false), then
    // toggles its selection in a list of multiple selection or while its multi-select handler is
    // active, else triggers it.
    void tap(QVariantList const& indexPath);
    // Press (true) and release (false) of a row.
    void press(QVariantList const& indexPath, bool active);
    // Empty when the rows match the model's shape, types and data; else the first difference.
    QString verify() const;
    void recycle(bool on) { m_recycle = on; }
    // Rows waiting in the pools.
    int pooledCount() const;

signals:
    void triggered(QVariantList indexPath);
    void selectionChanged(QVariantList indexPath, bool selected);
    void activationChanged(QVariantList indexPath, bool active);

private:
    struct Row {
        QPointer<VisualNode> node;
        QString type;
        QVariant data;
        bool selected = false;
        bool active = false;
        std::vector<Row> children;
    };

    void prv_itemAdded(QVariantList indexPath);
    void prv_itemUpdated(QVariantList indexPath);
    void prv_itemRemoved(QVariantList indexPath);
    void prv_itemsChanged(wm::rillwork::DataModelChangeType::Type type,
                          QSharedPointer<wm::rillwork::DataModel::IndexMapper> mapper);
    void prv_remap(DataModel::IndexMapper const& mapper);
    // The viewport after a top-level row was added or removed at i.
    void prv_keepViewport(int i, int shift, bool wasAtEnd);

    void prv_rebuild();
    std::vector<Row> prv_makeLevel(QVariantList const& parentPath);
    Row prv_make(QVariantList const& indexPath, bool withChildren);
    QString prv_type(QVariantList const& indexPath, QVariant const& data) const;
    VisualNode* prv_create(QString const& type, QVariant const& data);
    QQmlListProperty<ListItemComponent> listItemComponentList();
    void prv_bind(Row& row, QVariantList const& indexPath);
    void prv_reread(Row& row, QVariantList const& indexPath);
    void prv_drop(Row& row);
    void prv_dropAll();
    Row* prv_find(QVariantList const& indexPath);
    Row const* prv_find(QVariantList const& indexPath) const;
    std::vector<Row>* prv_siblings(QVariantList const& indexPath);
    template <class F>
    void prv_walk(F const& f) const;

    QPointer<DataModel> m_model;
    QPointer<ListItemProvider> m_provider;
    QList<ListItemComponent*> m_components;
    ListItemTypeMapper* m_mapper = nullptr;
    QPointer<ListLayout> m_layout;
    QPointer<VisualNode> m_leading;
    QPointer<MultiSelectActionItem> m_multiSelectAction;
    QPointer<ActionSet> m_multiSelectSet;
    MultiSelectHandler* m_multiSelect;
    std::vector<Row> m_rows;
    QHash<QString, QList<QPointer<VisualNode>>> m_pool;
    bool m_recycle = true;
    QVariant m_scrollTarget;
};

}  // namespace wm::rillwork

#endif
