// Sets a data model on a list view only once its data is ready, and again on every change that
// leaves it ready.
#ifndef PAVUI_LAZYDATAMODEL_H
#define PAVUI_LAZYDATAMODEL_H

#include "iface/ObservableValueImpl.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace iface {
class ObserverFunctorAdapter;
}
namespace wm::rillwork {
class DataModel;
class ListView;
}  // namespace wm::rillwork

namespace pavui {

class LazyDataModel : public QObject {
    Q_OBJECT
public:
    using Ready = QExplicitlySharedDataPointer<iface::ObservableValueImpl<bool>>;

    // Neither the view nor the model is owned.
    LazyDataModel(wm::rillwork::ListView* listView, wm::rillwork::DataModel* dataModel, Ready ready,
                  QObject* parent = nullptr);
    ~LazyDataModel() override;

private:
    void prv_attach();

    QPointer<wm::rillwork::ListView> m_listView;
    QPointer<wm::rillwork::DataModel> m_dataModel;
    Ready m_ready;
    iface::ObserverFunctorAdapter* m_observer;
};

}  // namespace pavui

#endif
