#include "pavui/contacts/moveToCategoryRows.h"

#include "iface/MapUtil.h"
#include "platform/rillwork/Control.h"

namespace pavui {

int sharedCategoryId(const QList<int>& categoryIds) {
    if (categoryIds.isEmpty()) return -1;
    for (int id : categoryIds)
        if (id != categoryIds.first()) return -1;
    return categoryIds.first();
}

CategoryRows moveToCategoryRows(const iface::ObservableList<pav::Category>& categories, int currentId) {
    const CategoryRows rows = iface::TableDataProvider<pav::Category>::create(categories);
    rows->addColumn(QStringLiteral("currentId"), iface::MapUtil::constantMap<pav::Category, QVariant>(currentId));
    rows->addColumn(QStringLiteral("category"), iface::KeyToQVariantMap<pav::Category>::create());
    return rows;
}

void setMaxAndPreferredSize(wm::rillwork::Control* control, int size) {
    if (!control) return;
    const float side = float(size);
    control->setMaxWidth(side);
    control->setMaxHeight(side);
    control->setPreferredWidth(side);
    control->setPreferredHeight(side);
}

}  // namespace pavui
