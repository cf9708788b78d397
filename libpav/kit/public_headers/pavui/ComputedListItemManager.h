// Rows whose content is computed: a row runs its item class's updateContent under an observable
// monitor, so it shows again by itself when anything that function read changes, not only when the
// list binds it to new data. ComputedListItemManager is the list's item provider for one row class.
//
// Item classes derive from ComputedListItem<Callbacks>, set their root (a row document with the
// containers "highlightContainer" and "pressedHighlightContainer", whose root takes the property
// "isHighlight") and implement updateContent. Callbacks is the page's own type; it may be null.
#ifndef PAVUI_COMPUTEDLISTITEMMANAGER_H
#define PAVUI_COMPUTEDLISTITEMMANAGER_H

#include "iface/ObservableMonitor.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

#include <type_traits>

namespace pavui {

class AllServices;
class ActivityContext;
class NavigationContext;

class ComputedListItemBase : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    explicit ComputedListItemBase(QObject* parent = nullptr) : wm::rillwork::CustomControl(parent) {}

protected slots:
    virtual void enableMultiSelectMode() = 0;

protected:
    // The selection highlight in "highlightContainer"; a disabled row changes nothing.
    void pro_select(QPointer<wm::rillwork::ImageView>& highlight, bool selected);
    // The press highlight in "pressedHighlightContainer".
    void pro_showPressedHighlight(QPointer<wm::rillwork::ImageView>& pressedHighlight, bool pressed);
    // Both containers emptied (the row is going).
    void pro_clearHighlights();
    void pro_enableMultiSelectMode(wm::rillwork::ListView* listView);
    // The line of a row bound while its services or a context is missing.
    static void pro_reportMissing();
};

template <class Callbacks>
class ComputedListItem : public ComputedListItemBase, public wm::rillwork::ListItemListener {
public:
    ComputedListItem() : m_monitor([this] { updateContent(); }, nullptr, QStringLiteral("ComputedListItem"), false) {}
    ~ComputedListItem() override { pro_clearHighlights(); }

    // Stores the row's data and asks for one evaluation of updateContent on a later loop turn
    // (requests before it runs make one). Nothing happens when isSameData holds and the child
    // count is the same. A row without services or activity context computes nothing: item
    // classes read through them.
    void setData(const QVariant& data, const QString& type, int childCount, bool isFirst) {
        if (isSameData(m_data, data) && m_childCount == childCount) return;
        m_data = data;
        m_type = type;
        m_childCount = childCount;
        m_isFirst = isFirst;
        if (!m_allservices || !m_activityContext || !m_navigationContext) pro_reportMissing();
        if (!m_allservices || !m_activityContext) return;
        m_monitor.handleObservableChanged();
    }

    void select(bool selected) override { pro_select(m_highlight, selected); }
    void activate(bool active) override {
        if (isEnabled()) pro_showPressedHighlight(m_pressedHighlight, active);
    }
    void reset(bool selected, bool) override { select(selected); }

protected:
    void enableMultiSelectMode() override { pro_enableMultiSelectMode(m_listView); }
    virtual void updateContent() = 0;
    virtual bool isSameData(const QVariant&, const QVariant&) { return false; }

    QSharedPointer<AllServices> m_allservices;
    QSharedPointer<NavigationContext> m_navigationContext;
    QSharedPointer<ActivityContext> m_activityContext;
    QSharedPointer<Callbacks> m_callbacks;
    QVariant m_data;
    QString m_type;
    int m_childCount = 0;
    iface::ObservableMonitor m_monitor;
    bool m_isFirst = false;
    QPointer<wm::rillwork::ImageView> m_highlight;
    QPointer<wm::rillwork::ImageView> m_pressedHighlight;
    wm::rillwork::ListView* m_listView = nullptr;

private:
    template <class, class>
    friend class ComputedListItemManager;
};

template <class Item, class Callbacks>
class ComputedListItemManager : public wm::rillwork::ListItemProvider {
public:
    ComputedListItemManager(QSharedPointer<AllServices> allservices,
                            QSharedPointer<NavigationContext> navigationContext,
                            QSharedPointer<ActivityContext> activityContext, QSharedPointer<Callbacks> callbacks)
        : m_allservices(std::move(allservices)),
          m_navigationContext(std::move(navigationContext)),
          m_activityContext(std::move(activityContext)),
          m_callbacks(std::move(callbacks)) {}
    // The same, with the activity context before the navigation context.
    ComputedListItemManager(QSharedPointer<AllServices> allservices, QSharedPointer<ActivityContext> activityContext,
                            QSharedPointer<NavigationContext> navigationContext, QSharedPointer<Callbacks> callbacks)
        : ComputedListItemManager(std::move(allservices), std::move(navigationContext), std::move(activityContext),
                                  std::move(callbacks)) {}

    // A new row of the one class this manager makes, given the item type when it takes one.
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override {
        return pro_adopt(prv_make(type), list);
    }
    // Rows of another class are left alone.
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override {
        auto* item = dynamic_cast<Item*>(listItem);
        if (!item) return;
        const bool isFirst = !indexPath.isEmpty() && indexPath.last().toInt() == 0;
        const int childCount = list && list->dataModel() ? list->dataModel()->childCount(indexPath) : 0;
        item->setData(data, type, childCount, isFirst);
    }

protected:
    // The row gets this manager's services, contexts and callbacks and remembers the list view.
    Item* pro_adopt(Item* item, wm::rillwork::ListView* list) const {
        item->m_allservices = m_allservices;
        item->m_navigationContext = m_navigationContext;
        item->m_activityContext = m_activityContext;
        item->m_callbacks = m_callbacks;
        item->m_listView = list;
        return item;
    }

private:
    static Item* prv_make(const QString& type) {
        if constexpr (std::is_constructible<Item, QString>::value)
            return new Item(type);
        else
            return new Item;
    }

    QSharedPointer<AllServices> m_allservices;
    QSharedPointer<NavigationContext> m_navigationContext;
    QSharedPointer<ActivityContext> m_activityContext;
    QSharedPointer<Callbacks> m_callbacks;
};

}  // namespace pavui

#endif
