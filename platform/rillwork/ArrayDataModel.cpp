#include "platform/rillwork/ArrayDataModel.h"

namespace wm::rillwork {

QVariant ArrayDataModel::data(QVariantList const& indexPath) {
    return indexPath.size() == 1 ? m_items.value(indexPath[0].toInt()) : QVariant();
}

void ArrayDataModel::append(QVariant const& value) { insert(m_items.size(), value); }

void ArrayDataModel::append(QVariantList const& values) {
    for (QVariant const& value : values) append(value);
}

void ArrayDataModel::insert(int index, QVariant const& value) {
    if (index < 0 || index > m_items.size()) index = m_items.size();
    m_items.insert(index, value);
    emit itemAdded(QVariantList{index});
}

void ArrayDataModel::removeAt(int index) {
    if (index < 0 || index >= m_items.size()) return;
    m_items.removeAt(index);
    emit itemRemoved(QVariantList{index});
}

void ArrayDataModel::replace(int index, QVariant const& value) {
    if (index < 0 || index >= m_items.size()) return;
    m_items[index] = value;
    emit itemUpdated(QVariantList{index});
}

void ArrayDataModel::clear() {
    m_items.clear();
    emit itemsChanged(DataModelChangeType::Init);
}

}  // namespace wm::rillwork
