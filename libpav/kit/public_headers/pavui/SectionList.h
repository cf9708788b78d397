// A two-level data model: one header per section, named by the keys of an observable key list in
// its order, and below it the items of the list that an observable map gives for the key. Headers
// of empty sections may be left out. Every change of the keys, the map or a section's items is told
// to the view with the item signals; only a rebuild of the sections reloads everything.
//
// Each section's observer keeps what the view was shown of its items (how many, and those it read):
// child counts answer from it, so that a header announced before its items has no children yet.
#ifndef PAV_SECTIONLIST_H
#define PAV_SECTIONLIST_H

#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObserverFunctorAdapter.h"
#include "pav/MetaType.h"
#include "pavui/SectionListIndexMapper.h"
#include "pavui/detail/ModelPaths.h"
#include "pavui/detail/ShownItems.h"
#include "platform/rillwork/DataModel.h"

namespace pav {

template <class K, class V>
class SectionList : public wm::rillwork::DataModel {
public:
    using Keys = iface::ObservableList<K, iface::ObservableListImpl<K>>;
    using Items = iface::ObservableList<V, iface::ObservableListImpl<V>>;
    using SectionsMap = iface::ObservableMap<K, Items>;
    using HeaderItemTypes = iface::ObservableMap<K, QString>;
    using SectionLists = iface::ObservableList<Items, iface::ObservableListImpl<Items>>;

    // Follows one section's item list for the model.
    class SectionDataModelFunctorAdapter : public QObject {
    public:
        SectionDataModelFunctorAdapter(const Items& list, SectionList* model)
            : m_list(list),
              m_model(model),
              m_adapter(new iface::ObservableListImplFunctorAdapter(
                  list.data(), [this](int i) { m_model->prv_itemAdded(this, i); },
                  [this](int i) { m_model->prv_itemUpdated(this, i); },
                  [this](int i) { m_model->prv_itemRemoved(this, i); },
                  [this](const iface::ObservableListBase::Mapper& m) { m_model->prv_itemsChanged(this, m); }, this)) {}

        Items m_list;
        SectionList* m_model;
        iface::ObservableListImplFunctorAdapter* m_adapter;
        // The items the view was told about.
        detail::ShownItems<V> m_shown;
    };
    using Observer = QSharedPointer<SectionDataModelFunctorAdapter>;

    SectionList(const Keys& keys, const SectionsMap& sections, bool hideEmptySections,
                const HeaderItemTypes& headerItemTypes)
        : m_keys(keys),
          m_hideEmptySections(hideEmptySections),
          m_headerItemTypes(headerItemTypes),
          m_sectionLists(iface::LazyTransformedObservableListImpl<K, Items>::create(keys, sections)),
          m_sections(sections) {
        m_keysObserver = new iface::ObservableListImplFunctorAdapter(
            keys.data(), [this](int k) { prv_keyAdded(k); }, [this](int k) { prv_keyUpdated(k); },
            [this](int k) { prv_keyRemoved(k); }, [this](const iface::ObservableListBase::Mapper&) { prv_reload(); },
            this);
        prv_rebuild();
        m_sectionsObserver = new iface::ObserverFunctorAdapter([this] { prv_reload(); }, this);
        m_sections->addObserver(m_sectionsObserver);
    }
    ~SectionList() override { m_sections->removeObserver(m_sectionsObserver); }

    static SectionList* create(const Keys& keys, const SectionsMap& sections, bool hideEmptySections,
                               const HeaderItemTypes& headerItemTypes) {
        return new SectionList(keys, sections, hideEmptySections, headerItemTypes);
    }

    int childCount(const QVariantList& indexPath) override {
        if (indexPath.isEmpty()) return m_shownSections.size();
        SectionDataModelFunctorAdapter* section = indexPath.size() == 1 ? prv_shown(indexPath) : nullptr;
        if (!section) return 0;
        iface::ObservableTracker::noteRead(section->m_list.data());
        return section->m_shown.size();
    }
    bool hasChildren(const QVariantList& indexPath) override {
        return indexPath.isEmpty() || childCount(indexPath) > 0;
    }
    QString itemType(const QVariantList& indexPath) override {
        if (indexPath.size() == 1) {
            int k = 0;
            return prv_shownKey(indexPath, &k) ? m_headerItemTypes.get(m_keys.at(k)) : QString();
        }
        const QVariant item = indexPath.size() == 2 ? data(indexPath) : QVariant();
        return item.isValid() ? QString::fromLatin1(item.typeName()) : QString();
    }
    QVariant data(const QVariantList& indexPath) override {
        int k = 0;
        if (indexPath.size() == 1) return prv_shownKey(indexPath, &k) ? variantOf(m_keys.at(k)) : QVariant();
        SectionDataModelFunctorAdapter* section = indexPath.size() == 2 ? prv_shown(indexPath) : nullptr;
        int i = 0;
        if (!section || !detail::pathIndex(indexPath, 1, section->m_shown.size(), &i)) return QVariant();
        return variantOf(section->m_shown.note(i, section->m_list.at(i)));
    }

    bool hideEmptySections() const { return m_hideEmptySections; }

private:
    using ChangeType = wm::rillwork::DataModelChangeType;
    using ViewMapper = QSharedPointer<wm::rillwork::DataModel::IndexMapper>;

    bool prv_shownKey(const QVariantList& indexPath, int* k) const {
        int s = 0;
        if (!detail::pathIndex(indexPath, 0, m_shownSections.size(), &s)) return false;
        *k = m_shownSections.at(s);
        return true;
    }
    SectionDataModelFunctorAdapter* prv_shown(const QVariantList& indexPath) const {
        int k = 0;
        return prv_shownKey(indexPath, &k) ? m_sectionObservers.at(k).data() : nullptr;
    }
    int prv_keyIndex(const SectionDataModelFunctorAdapter* section) const {
        for (int k = 0; k < m_sectionObservers.size(); ++k)
            if (m_sectionObservers.at(k).data() == section) return k;
        return -1;
    }
    Observer prv_observe(int k) { return Observer(new SectionDataModelFunctorAdapter(m_sectionLists->at(k), this)); }
    bool prv_hidden(const SectionDataModelFunctorAdapter& section) const {
        return m_hideEmptySections && section.m_list->size() == 0;
    }
    void prv_recompute() {
        m_shownSections.clear();
        for (int k = 0; k < m_sectionObservers.size(); ++k)
            if (!prv_hidden(*m_sectionObservers.at(k))) m_shownSections.append(k);
    }
    void prv_rebuild() {
        m_sectionObservers.clear();
        const int n = m_sectionLists->size();
        for (int k = 0; k < n; ++k) {
            m_sectionObservers.append(prv_observe(k));
            m_sectionObservers.last()->m_shown = detail::ShownItems<V>(m_sectionObservers.last()->m_list->size());
        }
        prv_recompute();
    }
    void prv_reload() {
        prv_rebuild();
        emit itemsChanged(ChangeType::Init, ViewMapper());
    }

    // Changes inside one section.
    void prv_itemAdded(SectionDataModelFunctorAdapter* section, int i) {
        const int k = prv_keyIndex(section);
        if (k < 0) return;
        if (i < 0 || i > section->m_shown.size()) return prv_itemsChanged(section, {});
        int v = m_shownSections.indexOf(k);
        if (v < 0) {
            // The hidden section's header comes first, still without children.
            v = 0;
            while (v < m_shownSections.size() && m_shownSections.at(v) < k) ++v;
            m_shownSections.insert(v, k);
            emit itemAdded(QVariantList{v});
        }
        section->m_shown.insert(i);
        emit itemAdded(QVariantList{v, i});
    }
    void prv_itemUpdated(SectionDataModelFunctorAdapter* section, int i) {
        const int k = prv_keyIndex(section);
        if (k < 0) return;
        if (i < 0 || i >= section->m_shown.size()) return prv_itemsChanged(section, {});
        section->m_shown.forget(i);
        const int v = m_shownSections.indexOf(k);
        if (v >= 0) emit itemUpdated(QVariantList{v, i});
    }
    void prv_itemRemoved(SectionDataModelFunctorAdapter* section, int i) {
        const int k = prv_keyIndex(section);
        if (k < 0) return;
        if (i < 0 || i >= section->m_shown.size()) return prv_itemsChanged(section, {});
        section->m_shown.remove(i);
        const int v = m_shownSections.indexOf(k);
        if (v < 0) return;
        emit itemRemoved(QVariantList{v, i});
        if (m_hideEmptySections && section->m_shown.isEmpty()) {
            m_shownSections.removeAt(v);
            emit itemRemoved(QVariantList{v});
        }
    }
    void prv_itemsChanged(SectionDataModelFunctorAdapter* section, const iface::ObservableListBase::Mapper& mapper) {
        const int k = prv_keyIndex(section);
        if (k < 0) return;
        const QList<int> changed = section->m_shown.remap(section->m_list->size(), mapper.data(),
                                                          [section](int p) { return V(section->m_list->at(p)); });
        const QList<int> old = m_shownSections;
        const int v = old.indexOf(k);
        prv_recompute();
        if (!mapper) {
            emit itemsChanged(ChangeType::Init, ViewMapper());
            return;
        }
        QList<int> sectionMap;
        for (int key : old) sectionMap.append(m_shownSections.indexOf(key));
        emit itemsChanged(ChangeType::AddRemove,
                          ViewMapper(new SectionListIndexMapper<K, V>(this, sectionMap, mapper, v)));
        const int nv = m_shownSections.indexOf(k);
        if (v < 0 || nv < 0) return;
        for (int p : changed) emit itemUpdated(QVariantList{nv, p});
    }

    // Changes of the key list.
    void prv_keyAdded(int k) {
        if (k < 0 || k > m_sectionObservers.size()) return prv_reload();
        m_sectionObservers.insert(k, prv_observe(k));
        SectionDataModelFunctorAdapter& section = *m_sectionObservers.at(k);
        prv_recompute();
        const int v = m_shownSections.indexOf(k);
        if (v < 0) {
            section.m_shown = detail::ShownItems<V>(section.m_list->size());
            return;
        }
        emit itemAdded(QVariantList{v});
        const int n = section.m_list->size();
        for (int i = 0; i < n; ++i) {
            section.m_shown.insert(i);
            emit itemAdded(QVariantList{v, i});
        }
    }
    void prv_keyUpdated(int k) {
        if (k < 0 || k >= m_sectionObservers.size()) return prv_reload();
        // A new key may name another item list: the section is then made again.
        if (m_sectionLists->at(k).data() != m_sectionObservers.at(k)->m_list.data()) return prv_reload();
        const int v = m_shownSections.indexOf(k);
        if (v >= 0) emit itemUpdated(QVariantList{v});
    }
    void prv_keyRemoved(int k) {
        if (k < 0 || k >= m_sectionObservers.size()) return prv_reload();
        const Observer section = m_sectionObservers.at(k);
        section->m_adapter->detach();
        const int v = m_shownSections.indexOf(k);
        if (v >= 0) {
            // Last item first: each path still names an item when the view hears of it.
            for (int i = section->m_shown.size() - 1; i >= 0; --i) {
                section->m_shown.remove(i);
                emit itemRemoved(QVariantList{v, i});
            }
        }
        m_sectionObservers.removeAt(k);
        prv_recompute();
        if (v >= 0) emit itemRemoved(QVariantList{v});
    }

    Keys m_keys;
    QList<int> m_shownSections;
    // One per key, at the key's index.
    QList<Observer> m_sectionObservers;
    iface::ObservableListImplFunctorAdapter* m_keysObserver = nullptr;
    bool m_hideEmptySections;
    iface::ObserverFunctorAdapter* m_sectionsObserver = nullptr;
    HeaderItemTypes m_headerItemTypes;
    SectionLists m_sectionLists;
    SectionsMap m_sections;
};

}  // namespace pav

#endif
