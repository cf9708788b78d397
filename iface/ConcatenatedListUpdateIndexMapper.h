// Mapper of a change confined to one sublist of a concatenation: the range [start, start + old
// count) became new count items; positions after it shift.
#ifndef IFACE_CONCATENATEDLISTUPDATEINDEXMAPPER_H
#define IFACE_CONCATENATEDLISTUPDATEINDEXMAPPER_H

#include "iface/ObservableListBase.h"

namespace iface {

class ConcatenatedListUpdateIndexMapper : public ObservableListBase::IndexMapper {
public:
    ConcatenatedListUpdateIndexMapper(int start, int oldCount, int newCount,
                                      QSharedPointer<ObservableListBase::IndexMapper> inner)
        : m_start(start), m_oldCount(oldCount), m_newCount(newCount), m_inner(std::move(inner)) {}

    bool map(int& newIndex, int oldIndex) override;

private:
    int m_start;
    int m_oldCount;
    int m_newCount;
    QSharedPointer<ObservableListBase::IndexMapper> m_inner;
};

// Mapper of a change of the list of sublists, from the old and new end offsets and the outer
// list's own mapper.
class ConcatenatedListItemsChangedIndexMapper : public ObservableListBase::IndexMapper {
public:
    ConcatenatedListItemsChangedIndexMapper(const QList<int>& oldOffsets, const QList<int>& newOffsets,
                                            QSharedPointer<ObservableListBase::IndexMapper> listsMapper)
        : m_oldOffsets(oldOffsets), m_newOffsets(newOffsets), m_listsMapper(std::move(listsMapper)) {}

    bool map(int& newIndex, int oldIndex) override;

private:
    QList<int> m_oldOffsets;
    QList<int> m_newOffsets;
    QSharedPointer<ObservableListBase::IndexMapper> m_listsMapper;
};

}  // namespace iface

#endif
