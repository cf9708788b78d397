// ListView: keeps one record per model item (its selection, its press, its last measured height)
// and realises rows through the item provider (StandardListItem/Header without one) only around
// where the list is scrolled to, as the platform's list does: a window of rows in walking order (a
// header, then its children) that follows the scroll position and the layout that draws the list,
// kept in step with the model's signals. A long list never makes, nor reads the data of, a row for
// each of its items, and an item added, removed or updated costs what that row costs, wherever it
// is: only a bulk change walks every record. Rows let go of go to a per-type pool and serve the
// next row of that type.
#ifndef WM_RILLWORK_LISTVIEW_H
#define WM_RILLWORK_LISTVIEW_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/DataModel.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QQmlListProperty>
#include <QVariant>

#include <deque>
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
// What shows where a list is scrolled to: the platform's choice, nothing, or a bar as long as
// the part shown (the callers' 2).
struct ScrollIndicatorMode {
    enum Type { Default = 0, None = 1, ProportionalBar = 2 };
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
// Where a list is scrolled to [ours]: never scrolled (a list that sticks to its end is at its end,
// any other at its beginning), its beginning, its end, or a row: shown with its bottom at the
// bottom of the view, or with its top `top` pixels below the view's top (negative: partly above).
struct ListScrollTarget {
    enum Kind { Unset, Beginning, End, RowBottom, RowTop };
    Kind kind = Unset;
    QVariantList path;
    int top = 0;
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
    // The row with its top that many pixels below the view's top [ours]: how a finger's swipe
    // leaves a list.
    void scrollToItemTop(QVariantList const& indexPath, int top);
    // The list whose leading visual holds the node brings it into view when next laid out, as a
    // phone keeps the field of a list's head taking the focus in sight [ours: the layout that draws
    // it scrolls]; the asks are taken, each with what it is to bring into view.
    static void bringIntoView(QObject const* node);
    static QList<QPair<QPointer<ListView>, QPointer<QObject const>>> takeBroughtIntoView();
    // The position (Beginning, End) or the row's path; invalid while never scrolled.
    QVariant lastScrollTarget() const;
    ListScrollTarget const& scrollTarget() const { return m_target; }
    // The viewport shows the list's end (an empty list is at its end): the last row it was scrolled
    // to, or the end the layout last drew.
    bool isAtEnd() const;

    // The rows as a layout sees them [ours], numbered in walking order: rowCount() of them.
    int rowCount() const;
    // The path of row i, empty when there is none; the number of a path, -1 when it names no row.
    QVariantList pathAt(int row) const;
    int rowIndexOf(QVariantList const& indexPath) const;
    // The row of that path, made and bound now if it was not realised; null for no such row.
    VisualNode* realize(QVariantList const& indexPath);
    // The realised rows, in walking order: the first's number and their paths.
    int firstRealized() const {
        prv_settle();
        return m_from;
    }
    QList<QPair<QVariantList, VisualNode*>> realizedRows() const;
    // What a layout drew of the list: rows first to last, and whether it showed the list's
    // beginning and its end. The list keeps the rows near them realised and lets go of the others,
    // and its scroll state handlers tell what it shows, on the next loop turn.
    void setShownRows(int first, int last, bool beginning, bool end);
    // A user moves the list (true: a finger drags it, a wheel or a key scrolls it) or is done
    // (false) [ours]: its scroll state handlers tell at once that it scrolls, and once the user is
    // done, on the next loop turn, what it shows where it came to rest, then that it no longer
    // scrolls.
    void setUserScrolling(bool scrolling);
    // Lets go of the realised rows out of first to last.
    void letGoOutside(int first, int last) { prv_releaseOutside(first, last); }
    // The row of the path as a layout pins it over the others (a sticky header while its section's
    // items scroll under it) [ours]: the row itself while it is realised, else a row of its type
    // made apart from the window and bound to it, the list's for as long as it lives (one per type;
    // never pooled, never walked as a row). Null for no such row.
    VisualNode* rowApart(QVariantList const& indexPath);
    // The path a row made apart is bound to; empty for any other node.
    static QVariantList apartPath(QObject const* node);
    // The height a layout last measured row i at, at that width; -1 when it has not.
    int knownHeight(int row, int width) const;
    void setKnownHeight(int row, int width, int height);
    // The mean of the heights known at that width: what a row not yet seen is taken to take;
    // fallback when none is known.
    int estimatedHeight(int width, int fallback) const;
    // The sum of the heights known at that width, and in *known how many rows they are.
    qint64 knownHeights(int width, int* known) const;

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
    // The realised row of the path; null when it has none (out of the list's window).
    VisualNode* rowAt(QVariantList const& indexPath) const;
    // The path of the realised row that node is or lies in; empty when it is no row's.
    QVariantList indexPathOf(QObject const* node) const;
    void trigger(QVariantList const& indexPath) { emit triggered(indexPath); }
    // A user's tap on the row: presses and releases it (activationChanged true, then false), then
    // toggles its selection in a list of multiple selection or while its multi-select handler is
    // active, else triggers it.
    void tap(QVariantList const& indexPath);
    // Press (true) and release (false) of a row.
    void press(QVariantList const& indexPath, bool active);
    // Empty when the records match the model's shape and the realised rows its types and data;
    // else the first difference.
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
        bool realized = false;
        QString type;
        QVariant data;
        bool selected = false;
        bool active = false;
        int height = -1;
        int heightWidth = -1;
        std::vector<Row> children;
    };
    // The top level's records: an item comes or goes at either end in the same time at any length.
    using TopRows = std::deque<Row>;

    void prv_itemAdded(QVariantList indexPath);
    void prv_itemUpdated(QVariantList indexPath);
    void prv_itemRemoved(QVariantList indexPath);
    void prv_itemsChanged(wm::rillwork::DataModelChangeType::Type type,
                          QSharedPointer<wm::rillwork::DataModel::IndexMapper> mapper);
    void prv_remap(DataModel::IndexMapper const& mapper);
    // The scroll target after rows were added (shift 1) or removed (-1) at the path.
    void prv_keepViewport(QVariantList const& changed, int shift, bool wasAtEnd);
    void prv_setTarget(ListScrollTarget target);

    void prv_rebuild();
    template <class Level>
    Level prv_makeLevel(QVariantList const& parentPath);
    Row prv_record(QVariantList const& indexPath);
    QString prv_type(QVariantList const& indexPath, QVariant const& data) const;
    VisualNode* prv_create(QString const& type, QVariant const& data);
    QQmlListProperty<ListItemComponent> listItemComponentList();
    void prv_bind(Row& row, QVariantList const& indexPath);
    void prv_realize(Row& row, QVariantList const& indexPath);
    void prv_reread(Row& row, QVariantList const& indexPath);
    // Lets the row's node go (to its pool); the record stays.
    void prv_release(Row& row);
    void prv_drop(Row& row);
    void prv_dropAll();
    Row* prv_find(QVariantList const& indexPath);
    Row const* prv_find(QVariantList const& indexPath) const;
    Row* prv_rowAt(int row);
    // How many records the path's level holds (the top level's, or a header's children); -1 when
    // the path names no level.
    int prv_levelSize(QVariantList const& indexPath) const;
    // The record goes in at the path; or the one at the path goes, its rows let go of.
    void prv_insertRecord(QVariantList const& indexPath, Row row);
    void prv_eraseRecord(QVariantList const& indexPath);
    // A row's known height (and its children's) leaves the sum of known heights.
    void prv_forgetHeights(Row const& row);
    template <class F>
    void prv_walk(F const& f) const;
    // The window of realised rows: [first, last] in walking order, every row in it realised.
    void prv_realizeRange(int first, int last);
    void prv_releaseOutside(int first, int last);
    // Realises the rows around the scroll target when the window does not hold it.
    void prv_follow();
    // The same once the model's signal is over: while a model tells of a change, what it has not
    // told yet may already hold for it. Readers of the rows settle it first.
    void prv_followLater();
    void prv_settle() const;
    // The number of the scroll target's row: the first, the last or the row's.
    int prv_targetRow() const;
    // Walking-order numbers of each top-level row, and of the end; only while rows have children
    // (a flat list's row numbers are its items').
    std::vector<int> const& prv_starts() const;
    void prv_shapeChanged() { m_startsKnown = false; }
    bool prv_flat() const { return m_childRows == 0; }
    // The children the records hold, counted again.
    void prv_countChildren();

    QPointer<DataModel> m_model;
    QPointer<ListItemProvider> m_provider;
    QList<ListItemComponent*> m_components;
    ListItemTypeMapper* m_mapper = nullptr;
    QPointer<ListLayout> m_layout;
    QPointer<VisualNode> m_leading;
    QPointer<MultiSelectActionItem> m_multiSelectAction;
    QPointer<ActionSet> m_multiSelectSet;
    MultiSelectHandler* m_multiSelect;
    TopRows m_rows;
    // The child records under all headers.
    int m_childRows = 0;
    QHash<QString, QList<QPointer<VisualNode>>> m_pool;
    QHash<QString, QPointer<VisualNode>> m_apart;
    bool m_recycle = true;
    ListScrollTarget m_target;
    // What the layout last drew: the end in view; -1 unknown, since the target changed.
    int m_shownEnd = -1;
    // What the scroll state handlers tell: what a layout last drew (none while none did), and
    // whether a user moves the list.
    struct Shown {
        bool known = false;
        bool beginning = true;
        bool end = true;
        QVariantList first;
        bool operator==(Shown const& other) const {
            return known == other.known && beginning == other.beginning && end == other.end && first == other.first;
        }
    };
    Shown m_told;
    bool m_userScrolling = false;
    bool m_tellQueued = false;
    void prv_tellLater();
    void prv_tell();
    int m_from = 0;
    int m_to = -1;
    bool m_unsettled = false;
    bool m_settleQueued = false;
    mutable std::vector<int> m_starts;
    mutable bool m_startsKnown = false;
    // The heights known at one width, summed as they are measured (again when rows moved).
    void prv_heightsChanged() { m_heightsKnown = false; }
    mutable qint64 m_heightSum = 0;
    mutable int m_heightCount = 0;
    mutable int m_heightWidth = -1;
    mutable bool m_heightsKnown = false;
};

}  // namespace wm::rillwork

#endif
