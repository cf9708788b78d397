// A list's index mapper seen as the UI framework's mapper of flat index paths ([i]).
#ifndef IFACE_UI_INDEXMAPPERADAPTER_H
#define IFACE_UI_INDEXMAPPERADAPTER_H

#include "iface/ObservableListBase.h"
#include "platform/rillwork/DataModel.h"

namespace iface::ui {

class IndexMapperAdapter : public wm::rillwork::DataModel::IndexMapper {
public:
    explicit IndexMapperAdapter(QSharedPointer<ObservableListBase::IndexMapper> listMapper)
        : m_listMapper(std::move(listMapper)) {}

    // Paths of another depth are never mapped (false, replacement -1).
    bool newIndexPath(QVariantList* newIndexPath, int* replacementIndex,
                      const QVariantList& oldIndexPath) const override;

private:
    QSharedPointer<ObservableListBase::IndexMapper> m_listMapper;
};

}  // namespace iface::ui

#endif
