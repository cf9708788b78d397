// Where every header and item of a section list went after one section's items changed in bulk:
// headers move as their sections' shown positions did, items of the changed section as its list's
// mapper says, every other item stays in its section at its place.
#ifndef PAV_SECTIONLISTINDEXMAPPER_H
#define PAV_SECTIONLISTINDEXMAPPER_H

#include "iface/ObservableListBase.h"
#include "pavui/detail/ModelPaths.h"
#include "platform/rillwork/DataModel.h"

namespace pav {

template <class K, class V>
class SectionList;

template <class K, class V>
class SectionListIndexMapper : public wm::rillwork::DataModel::IndexMapper {
public:
    // sectionMap: the new shown position of each old one (-1: the header went away).
    // changedSection: the changed section's old shown position, -1 when it was hidden.
    SectionListIndexMapper(SectionList<K, V>* model, QList<int> sectionMap,
                           QSharedPointer<iface::ObservableListBase::IndexMapper> itemMapper, int changedSection)
        : m_model(model),
          m_sectionMap(std::move(sectionMap)),
          m_itemMapper(std::move(itemMapper)),
          m_changedSection(changedSection) {}

    // Paths that name no old header or item answer false with replacement -1.
    bool newIndexPath(QVariantList* newPath, int* replacementIndex, const QVariantList& oldPath) const override {
        int s = 0;
        if (!detail::pathIndex(oldPath, 0, m_sectionMap.size(), &s)) return prv_gone(replacementIndex, -1);
        const int ns = m_sectionMap.at(s);
        if (oldPath.size() == 1) {
            if (ns < 0) return prv_gone(replacementIndex, s);
            return prv_found(newPath, {ns});
        }
        bool ok = false;
        const int i = oldPath.at(1).toInt(&ok);
        if (!ok || i < 0) return prv_gone(replacementIndex, -1);
        if (ns < 0) return prv_gone(replacementIndex, i);
        if (s != m_changedSection) return prv_found(newPath, {ns, i});
        int to = i;
        if (!m_itemMapper || !m_itemMapper->map(to, i)) return prv_gone(replacementIndex, i);
        return prv_found(newPath, {ns, to});
    }

    SectionList<K, V>* model() const { return m_model; }

private:
    static bool prv_gone(int* replacementIndex, int replacement) {
        if (replacementIndex) *replacementIndex = replacement;
        return false;
    }
    static bool prv_found(QVariantList* newPath, const QVariantList& path) {
        if (newPath) *newPath = path;
        return true;
    }

    // Never read through: the view may keep the mapper longer than the model lives.
    SectionList<K, V>* m_model;
    QList<int> m_sectionMap;
    QSharedPointer<iface::ObservableListBase::IndexMapper> m_itemMapper;
    int m_changedSection;
};

}  // namespace pav

#endif
