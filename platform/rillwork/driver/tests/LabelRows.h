// Test helper: rows of one label each (object name "text") showing the row's data, as a chat's
// bubbles are; shape() makes a new row what a test needs.
#ifndef WM_RILLWORK_DRIVER_TESTS_LABELROWS_H
#define WM_RILLWORK_DRIVER_TESTS_LABELROWS_H

#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"

#include <functional>
#include <utility>

namespace wm::rillwork::tests {

class LabelRows : public ListItemProvider {
public:
    explicit LabelRows(std::function<void(Container* row, Label* text)> shape = {}) : m_shape(std::move(shape)) {}
    VisualNode* createItem(ListView*, QString const&) override {
        auto* row = new Container;
        auto* text = new Label;
        text->setObjectName("text");
        row->add(text);
        if (m_shape) m_shape(row, text);
        return row;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        item->findChild<Label*>("text")->setText(data.toString());
    }

private:
    std::function<void(Container*, Label*)> m_shape;
};

}  // namespace wm::rillwork::tests

#endif
