// Sets a list view's data model in place of another. Models are made without a parent and the list
// adopts them; the one replaced goes (deleteLater) when the list had adopted it.
#ifndef PAV_REPLACEDATAMODEL_H
#define PAV_REPLACEDATAMODEL_H

namespace wm::rillwork {
class DataModel;
class ListView;
}  // namespace wm::rillwork

namespace pav {

void replaceDataModel(wm::rillwork::ListView& list, wm::rillwork::DataModel* model);

}  // namespace pav

#endif
