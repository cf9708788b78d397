// An observable list shown in sections: elements that share a section key join the latest section
// of that key while the page's same-section test with its last element holds; every other element
// opens a section. A section's first element is its header; the others are its children, shown
// while the section is expanded. Every change of the source rebuilds the sections and is told with
// one itemsChanged whose mapper follows each shown element by value.
#ifndef PAVUI_SECTIONDATAMODEL_H
#define PAVUI_SECTIONDATAMODEL_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "pav/MetaType.h"
#include "pavui/Section.h"
#include "pavui/detail/ModelPaths.h"
#include "platform/rillwork/DataModel.h"

#include <QtCore/QHash>
#include <QtCore/QPair>
#include <QtCore/QSet>

#include <boost/function.hpp>
#include <boost/unordered_map.hpp>
#include <boost/unordered_set.hpp>

namespace pavui {

template <class T>
class SectionDataModel : public wm::rillwork::DataModel {
public:
    using Source = iface::ObservableList<T, iface::ObservableListImpl<T>>;
    using SameSection = boost::function<bool(T, T)>;
    using SectionKey = boost::function<QString(T)>;
    // Where an element is shown: (section, -1) for a header, (section, j) for child j.
    using Positions = boost::unordered_map<T, QPair<int, int>, boost::hash<T>>;

    // Old paths name elements of the sections before the rebuild; each is looked up by value.
    // An element now in a collapsed section, or on the other level (a header that became a child
    // or the reverse: its row is of the other kind), answers false with its old section index.
    class ItemsChangedMapper : public wm::rillwork::DataModel::IndexMapper {
    public:
        ItemsChangedMapper(QList<Section<T>> oldSections, Positions newPositions, QSet<int> expanded)
            : m_oldSections(std::move(oldSections)),
              m_newPositions(std::move(newPositions)),
              m_expanded(std::move(expanded)) {}

        bool newIndexPath(QVariantList* newPath, int* replacementIndex, const QVariantList& oldPath) const override {
            int s = 0;
            if (oldPath.isEmpty() || oldPath.size() > 2 ||
                !pav::detail::pathIndex(oldPath, 0, m_oldSections.size(), &s))
                return prv_gone(replacementIndex, -1);
            const QList<T>& items = m_oldSections.at(s).items;
            int j = -1;
            if (oldPath.size() == 2 && !pav::detail::pathIndex(oldPath, 1, items.size() - 1, &j))
                return prv_gone(replacementIndex, -1);
            const auto it = m_newPositions.find(items.at(j + 1));
            if (it == m_newPositions.end()) return prv_gone(replacementIndex, s);
            const QPair<int, int> to = it->second;
            if ((to.second < 0) != (j < 0) || (to.second >= 0 && !m_expanded.contains(to.first)))
                return prv_gone(replacementIndex, s);
            if (newPath) *newPath = to.second < 0 ? QVariantList{to.first} : QVariantList{to.first, to.second};
            return true;
        }

    private:
        static bool prv_gone(int* replacementIndex, int replacement) {
            if (replacementIndex) *replacementIndex = replacement;
            return false;
        }

        QList<Section<T>> m_oldSections;
        Positions m_newPositions;
        QSet<int> m_expanded;
    };

    SectionDataModel(const Source& source, SameSection sameSection, SectionKey sectionKey)
        : m_source(source), m_sameSection(std::move(sameSection)), m_sectionKey(std::move(sectionKey)) {
        auto rebuild = [this](int) { prv_rebuild(); };
        m_adapter = new iface::ObservableListImplFunctorAdapter(
            source.data(), rebuild, rebuild, rebuild,
            [this](const iface::ObservableListBase::Mapper&) { prv_rebuild(); }, this);
        prv_layOut();
    }

    static SectionDataModel* create(const Source& source, SameSection sameSection, SectionKey sectionKey) {
        return new SectionDataModel(source, std::move(sameSection), std::move(sectionKey));
    }

    int childCount(const QVariantList& indexPath) override {
        if (indexPath.isEmpty()) return m_sections.size();
        int s = 0;
        if (indexPath.size() != 1 || !prv_section(indexPath, &s) || !m_expanded.count(m_sections.at(s))) return 0;
        return m_sections.at(s).items.size() - 1;
    }
    bool hasChildren(const QVariantList& indexPath) override {
        return indexPath.isEmpty() || childCount(indexPath) > 0;
    }
    QString itemType(const QVariantList& indexPath) override {
        if (indexPath.size() == 1) return prv_element(indexPath, nullptr) ? QStringLiteral("SectionHeader") : QString();
        return indexPath.size() == 2 && prv_element(indexPath, nullptr) ? pav::metaTypeName<T>() : QString();
    }
    QVariant data(const QVariantList& indexPath) override {
        T element;
        int s = 0;
        if (indexPath.size() == 1 && prv_section(indexPath, &s)) return pav::variantOf(m_sections.at(s));
        if (indexPath.size() == 2 && prv_element(indexPath, &element)) return pav::variantOf(element);
        return QVariant();
    }

    // The element shown at a path: a header's first element, a child's own; T() elsewhere.
    T elementAt(const QVariantList& indexPath) const {
        T element;
        return prv_element(indexPath, &element) ? element : T();
    }
    bool isExpanded(const Section<T>& section) const { return m_expanded.count(section) > 0; }

    // Shows the section's children; nothing for a section that is expanded or not of this model now.
    void expand(const Section<T>& section) {
        const auto it = m_sectionIndex.find(section);
        if (it == m_sectionIndex.end() || m_expanded.count(section)) return;
        m_expanded.insert(section);
        const int s = it->second;
        const int children = m_sections.at(s).items.size() - 1;
        for (int j = 0; j < children; ++j) emit itemAdded(QVariantList{s, j});
    }
    void collapse(const Section<T>& section) {
        const auto it = m_sectionIndex.find(section);
        if (it == m_sectionIndex.end() || !m_expanded.erase(section)) return;
        const int s = it->second;
        for (int j = m_sections.at(s).items.size() - 2; j >= 0; --j) emit itemRemoved(QVariantList{s, j});
    }

private:
    bool prv_section(const QVariantList& indexPath, int* s) const {
        return pav::detail::pathIndex(indexPath, 0, m_sections.size(), s);
    }
    // Paths of one or two entries that name a header or a child.
    bool prv_element(const QVariantList& indexPath, T* element) const {
        int s = 0;
        int j = -1;
        if (indexPath.isEmpty() || indexPath.size() > 2 || !prv_section(indexPath, &s)) return false;
        const QList<T>& items = m_sections.at(s).items;
        if (indexPath.size() == 2 && !pav::detail::pathIndex(indexPath, 1, items.size() - 1, &j)) return false;
        if (element) *element = items.at(j + 1);
        return true;
    }

    // The sections of the source as it is now; the expanded set keeps only sections that still exist.
    void prv_layOut() {
        m_itemPositions.clear();
        m_sectionIndex.clear();
        m_sections.clear();
        QHash<QString, int> latest;
        const int n = m_source->size();
        for (int i = 0; i < n; ++i) {
            const T element = m_source->at(i);
            const QString key = m_sectionKey(element);
            const auto found = key.isEmpty() ? latest.end() : latest.find(key);
            if (found != latest.end()) {
                Section<T>& section = m_sections[*found];
                if (m_sameSection(element, section.items.last())) {
                    m_itemPositions[element] = qMakePair(*found, section.items.size() - 1);
                    section.items.append(element);
                    continue;
                }
            }
            const int s = m_sections.size();
            m_sections.append(Section<T>{this, QList<T>{element}});
            m_itemPositions[element] = qMakePair(s, -1);
            m_sectionIndex[m_sections.last()] = s;
            if (!key.isEmpty()) latest[key] = s;
        }
        for (auto it = m_expanded.begin(); it != m_expanded.end();)
            it = m_sectionIndex.count(*it) ? std::next(it) : m_expanded.erase(it);
    }
    void prv_rebuild() {
        QList<Section<T>> old = m_sections;
        prv_layOut();
        QSet<int> expanded;
        for (const Section<T>& section : m_expanded) expanded.insert(m_sectionIndex.at(section));
        emit itemsChanged(wm::rillwork::DataModelChangeType::AddRemove,
                          QSharedPointer<wm::rillwork::DataModel::IndexMapper>(
                              new ItemsChangedMapper(std::move(old), m_itemPositions, std::move(expanded))));
    }

    boost::unordered_set<Section<T>, boost::hash<Section<T>>> m_expanded;
    boost::unordered_map<Section<T>, int, boost::hash<Section<T>>> m_sectionIndex;
    Source m_source;
    Positions m_itemPositions;
    SameSection m_sameSection;
    SectionKey m_sectionKey;
    QList<Section<T>> m_sections;
    iface::ObservableListImplFunctorAdapter* m_adapter = nullptr;
};

}  // namespace pavui

#endif
