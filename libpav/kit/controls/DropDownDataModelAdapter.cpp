#include "pavui/DropDownDataModelAdapter.h"

#include "pavui/DropDownOptionManager.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/OptionControls.h"

#include <QtCore/QSignalBlocker>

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
    connect(m_dropDown, &wm::rillwork::DropDown::selectedIndexChanged, this,
            [this](int index) { m_chosen = elementAt(index); });
}

void DropDownDataModelAdapter::chooseWhenNone(int optionIndex) {
    m_fallback = optionIndex;
    if (m_dropDown->selectedIndex() < 0 && optionIndex < m_dropDown->count()) m_dropDown->setSelectedIndex(optionIndex);
}

QVariant DropDownDataModelAdapter::elementAt(int optionIndex) const {
    if (optionIndex < 0 || optionIndex >= m_model->childCount({})) return QVariant();
    return m_model->data({optionIndex});
}

void DropDownDataModelAdapter::prv_rebuild() {
    // What the user chose stays chosen while the model still holds it, and then its options
    // changing is no news: a drop-down that lost its value would show none.
    const int count = m_model->childCount({});
    int again = -1;
    for (int i = 0; i < count && again < 0 && m_chosen.isValid(); ++i)
        if (m_model->data({i}) == m_chosen) again = i;
    {
        const QSignalBlocker quiet(again >= 0 ? m_dropDown : nullptr);
        m_dropDown->removeAll();
        for (int i = 0; i < count; ++i) m_dropDown->add(m_optionManager->createOption(m_model->data({i})));
        if (again >= 0) {
            m_dropDown->setSelectedIndex(again);
            m_chosen = m_model->data({again});
        }
    }
    if (again < 0 && m_fallback >= 0 && m_fallback < count) m_dropDown->setSelectedIndex(m_fallback);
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
