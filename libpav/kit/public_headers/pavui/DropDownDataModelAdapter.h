// Keeps a drop-down's options in step with a flat data model: one option per top-level element,
// made by an option manager, rebuilt on every change of the model. A rebuild keeps the chosen
// element chosen while the model holds it (quietly: the choice did not change).
#ifndef PAVUI_DROPDOWNDATAMODELADAPTER_H
#define PAVUI_DROPDOWNDATAMODELADAPTER_H

#include "pav/MetaType.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>

namespace wm::rillwork {
class DataModel;
class DropDown;
}  // namespace wm::rillwork

namespace pavui {

class DropDownOptionManager;

class DropDownDataModelAdapter : public QObject {
    Q_OBJECT
public:
    // A child of the drop-down; takes the model and the option manager as its own children.
    DropDownDataModelAdapter(wm::rillwork::DropDown* dropDown, wm::rillwork::DataModel* model,
                             DropDownOptionManager* optionManager);

    // Selects the first element equal to value unless the selected one already is; with no equal
    // element the selection stays.
    template <class T>
    void select(const T& value) {
        prv_select(pav::variantOf(value));
    }
    // With nothing chosen (now, or once a rebuild finds the chosen element gone), the option at
    // that index is chosen; -1, the default, leaves the drop-down without a value.
    void chooseWhenNone(int optionIndex);
    // The model's element behind an option; invalid out of range.
    QVariant elementAt(int optionIndex) const;
    // The selected element, or a default T when none is selected or it is not a T.
    template <class T>
    T selected() const {
        return elementAt(prv_selectedIndex()).template value<T>();
    }

private:
    void prv_rebuild();
    void prv_select(const QVariant& value);
    int prv_selectedIndex() const;

    wm::rillwork::DropDown* m_dropDown;
    wm::rillwork::DataModel* m_model;
    DropDownOptionManager* m_optionManager;
    // The element behind the chosen option, as it was chosen.
    QVariant m_chosen;
    int m_fallback = -1;
};

}  // namespace pavui

#endif
