#include "pavui/DropDownDataModelAdapter.h"

#include "pavui/DropDownOptionManager.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/OptionControls.h"

namespace pavui {

DropDownDataModelAdapter::DropDownDataModelAdapter(wm::rillwork::DropDown* dropDown, wm::rillwork::DataModel* model,
                                                   DropDownOptionManager* optionManager)
    : QObject(dropDown), m_dropDown(dropDown), m_model(model), m_optionManager(optionManager) {
    m_model->setParent(this);
    m_optionManager->setParent(this);
    using wm::rillwork::DataModel;
    connect(m_model, &DataModel::itemAdded, this, &DropDownDataModelAdapter::prv_rebuild);
    connect(m_model, &DataModel::itemUpdated, this, &DropDownDataModelAdapter::prv_rebuild);
    connect(m_model, &DataModel::itemRemoved, this, &DropDownDataModelAdapter::prv_rebuild);
    connect(m_model, &DataModel::itemsChanged, this, &DropDownDataModelAdapter::prv_rebuild);
    prv_rebuild();
}

QVariant DropDownDataModelAdapter::elementAt(int optionIndex) const {
    if (optionIndex < 0 || optionIndex >= m_model->childCount({})) return QVariant();
    return m_model->data({optionIndex});
}

void DropDownDataModelAdapter::prv_rebuild() {
    m_dropDown->removeAll();
    const int count = m_model->childCount({});
    for (int i = 0; i < count; ++i) m_dropDown->add(m_optionManager->createOption(m_model->data({i})));
}

void DropDownDataModelAdapter::prv_select(const QVariant& value) {
    const int current = prv_selectedIndex();
    if (elementAt(current) == value) return;
    const int count = m_model->childCount({});
    for (int i = 0; i < count; ++i) {
        if (m_model->data({i}) == value) {
            m_dropDown->setSelectedIndex(i);
            return;
        }
    }
}

int DropDownDataModelAdapter::prv_selectedIndex() const { return m_dropDown->selectedIndex(); }

}  // namespace pavui
