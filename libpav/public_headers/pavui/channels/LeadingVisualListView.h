// A list view whose first row is an existing control, the leading visual, followed by one row per
// element of an observable list. The page's own provider makes and fills the data rows and sees
// the bare elements; the leading row is made here and refreshed by the page's updater, run from
// the row's monitor on the loop.
#ifndef PAVUI_LEADINGVISUALLISTVIEW_H
#define PAVUI_LEADINGVISUALLISTVIEW_H

#include "iface/ConcatenatedList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/ObservableMonitor.h"
#include "iface/WritableList.h"
#include "pav/MetaType.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/LeadingVisualListItem.h"
#include "pavui/LeadingVisualListViewControl.h"
#include "pavui/channels/LeadingVisualListItemElement.h"
#include "pavui/replaceDataModel.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QPointer>

#include <memory>

#include <boost/function.hpp>

namespace pavui {

inline QString leadingVisualItemType() {
    return QStringLiteral("LeadingVisualListItemProvider::leading_visual_data_type");
}
inline QString leadingVisualDataItemType() { return QStringLiteral("LeadingVisualListItemProvider::data_type"); }

template <class E>
class LeadingVisualItemTypeMapper : public wm::rillwork::ListItemTypeMapper {
public:
    using ItemTypeFunction = boost::function<QString(const QVariant&, const QVariantList&)>;

    explicit LeadingVisualItemTypeMapper(ItemTypeFunction itemType = ItemTypeFunction())
        : m_itemType(std::move(itemType)) {}

    QString itemType(const QVariant& data, const QVariantList& indexPath) override {
        if (LeadingVisualListItemElement<E>::fromVariant(data).isLeadingVisual) return leadingVisualItemType();
        return m_itemType ? m_itemType(data, indexPath) : leadingVisualDataItemType();
    }

private:
    ItemTypeFunction m_itemType;
};

template <class E>
class LeadingVisualListItemProvider : public wm::rillwork::ListItemProvider {
public:
    LeadingVisualListItemProvider(wm::rillwork::ListItemProvider* inner, wm::rillwork::Control* leadingVisual,
                                  boost::function<void()> updater)
        : m_inner(inner), m_leadingVisual(leadingVisual), m_updater(std::move(updater)) {}

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override {
        if (type == leadingVisualItemType()) {
            auto* row = new LeadingVisualListItem(m_leadingVisual);
            row->setUpdater(m_updater);
            return row;
        }
        return m_inner ? m_inner->createItem(list, type) : nullptr;
    }

    // The leading row asks its monitor for one more run; a data row's element goes to the inner
    // provider as a variant of its own type.
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* row, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override {
        if (type == leadingVisualItemType()) {
            if (auto* leading = dynamic_cast<LeadingVisualListItem*>(row))
                leading->monitor()->handleObservableChanged();
            return;
        }
        if (m_inner)
            m_inner->updateItem(list, row, type, indexPath,
                                pav::variantOf(LeadingVisualListItemElement<E>::fromVariant(data).element));
    }

private:
    QPointer<wm::rillwork::ListItemProvider> m_inner;
    QPointer<wm::rillwork::Control> m_leadingVisual;
    boost::function<void()> m_updater;
};

template <class E>
class LeadingVisualListView {
public:
    using Element = LeadingVisualListItemElement<E>;
    using Source = iface::ObservableList<E, iface::ObservableListImpl<E>>;
    using Rows = iface::ObservableList<Element, iface::ObservableListImpl<Element>>;

    LeadingVisualListView(wm::rillwork::Control* leadingVisual, wm::rillwork::Container* parent)
        : m_leadingVisual(leadingVisual), m_control(new LeadingVisualListViewControl(parent)) {
        m_control->setListItemTypeMapper(std::make_unique<LeadingVisualItemTypeMapper<E>>());
    }
    virtual ~LeadingVisualListView() = default;
    LeadingVisualListView(const LeadingVisualListView&) = delete;
    LeadingVisualListView& operator=(const LeadingVisualListView&) = delete;

    LeadingVisualListViewControl* control() const { return m_control; }

    void setListItemProvider(wm::rillwork::ListItemProvider* inner, boost::function<void()> updater) {
        m_control->listView()->setListItemProvider(
            new LeadingVisualListItemProvider<E>(inner, m_leadingVisual, std::move(updater)));
    }

    // A new chain over the source and a new model; the list's earlier model is detached before its
    // chain goes, and deleted.
    void setList(const Source& source) {
        auto lists = iface::WritableList<Rows>::create();
        lists->append(iface::transform<int, Element>(iface::WritableList<int>::create({1}), &prv_leading));
        lists->append(iface::transform<E, Element>(source, &prv_data));
        pav::replaceDataModel(*m_control->listView(),
                              new pav::DataModelAdapter<Element>(iface::ConcatenatedList<Element>::create(lists)));
    }

private:
    static Element prv_leading(const int&) { return Element(); }
    static Element prv_data(const E& element) { return Element(element); }

    QPointer<wm::rillwork::Control> m_leadingVisual;
    QPointer<LeadingVisualListViewControl> m_control;
};

}  // namespace pavui

#endif
