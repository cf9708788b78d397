// The oracle of list tests: a provider whose rows record what they were bound to, and a check
// that the list's rows show exactly the model (shape, item types, data) at that moment.
//
//   ListMirror mirror;
//   list.setListItemProvider(&mirror);
//   list.setDataModel(&model);
//   … drive the model …
//   EXPECT_EQ(ListMirror::compare(list, model), QString());
#ifndef WM_RILLWORK_TESTING_LISTMIRROR_H
#define WM_RILLWORK_TESTING_LISTMIRROR_H

#include "platform/rillwork/ListItems.h"

namespace wm::rillwork {
class DataModel;
}

namespace wm::rillwork::testing {

class MirrorRow;

class ListMirror : public ListItemProvider {
    Q_OBJECT
public:
    explicit ListMirror(QObject* parent = nullptr) : ListItemProvider(parent) {}

    VisualNode* createItem(ListView* list, QString const& type) override;
    void updateItem(ListView* list, VisualNode* listItem, QString const& type, QVariantList const& indexPath,
                    QVariant const& data) override;

    int created() const { return m_created; }
    int updated() const { return m_updated; }

    // Empty when the list numbers the model's paths in walking order and its realised rows, one
    // unbroken run of them (some when the model has any), are MirrorRows of the expected type
    // bound to the model's data; else the first difference. The expected type comes from
    // the mapper when one is given, else from the model.
    static QString compare(ListView const& list, DataModel& model, ListItemTypeMapper* mapper = nullptr);
    // Every model path in order (a top-level item, then its children).
    static QList<QVariantList> paths(DataModel& model);

private:
    int m_created = 0;
    int m_updated = 0;
};

}  // namespace wm::rillwork::testing

#endif
