#include "pavui/LazyDataModel.h"

#include "iface/ObservableTracker.h"
#include "iface/ObserverFunctorAdapter.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

LazyDataModel::LazyDataModel(wm::rillwork::ListView* listView, wm::rillwork::DataModel* dataModel, Ready ready,
                             QObject* parent)
    : QObject(parent),
      m_listView(listView),
      m_dataModel(dataModel),
      m_ready(ready),
      m_observer(new iface::ObserverFunctorAdapter([this] { prv_attach(); }, this)) {
    m_ready->addObserver(m_observer);
    prv_attach();
}

LazyDataModel::~LazyDataModel() = default;

void LazyDataModel::prv_attach() {
    iface::ObservableTracker::noteRead(m_ready.data());
    if (m_ready->get() && m_listView) m_listView->setDataModel(m_dataModel);
}

}  // namespace pavui
