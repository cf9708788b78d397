#include "pavui/LeadingVisualListViewControl.h"

#include "platform/rillwork/Container.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

LeadingVisualListViewControl::LeadingVisualListViewControl(wm::rillwork::Container* parent)
    : wm::rillwork::CustomControl(parent), m_listView(new wm::rillwork::ListView) {
    m_listView->setObjectName(QStringLiteral("leadingVisualListView"));
    auto* root = new wm::rillwork::Container;
    root->setLayout(new wm::rillwork::StackLayout);
    auto* properties = new wm::rillwork::StackLayoutProperties;
    properties->setSpaceQuota(1.0f);
    root->setLayoutProperties(properties);
    root->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    root->setVerticalAlignment(wm::rillwork::VerticalAlignment::Fill);
    root->add(m_listView);
    setRoot(root);
    if (parent) parent->add(this);
}

LeadingVisualListViewControl::~LeadingVisualListViewControl() = default;

void LeadingVisualListViewControl::setListItemTypeMapper(std::unique_ptr<wm::rillwork::ListItemTypeMapper> mapper) {
    m_listView->setListItemTypeMapper(mapper.get());
    m_mapper = std::move(mapper);
}

}  // namespace pavui
