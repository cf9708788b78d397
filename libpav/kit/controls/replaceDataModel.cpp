#include "pavui/replaceDataModel.h"

#include "platform/rillwork/ListView.h"

namespace pav {

void replaceDataModel(wm::rillwork::ListView& list, wm::rillwork::DataModel* model) {
    wm::rillwork::DataModel* old = list.dataModel();
    list.setDataModel(model);
    // A model with another owner stays with it.
    if (old && old != model && old->parent() == &list) old->deleteLater();
}

}  // namespace pav
