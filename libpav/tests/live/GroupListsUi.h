// Test helper: what a shared list's pages show, read off their models and rows.
#ifndef PAV_LIBPAV_TESTS_LIVE_GROUPLISTSUI_H
#define PAV_LIBPAV_TESTS_LIVE_GROUPLISTSUI_H

#include "iface/MapUtil.h"
#include "pav/GroupListItem.h"
#include "pav/GroupListItemHeader.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QStringList>

namespace pav::test {

// "Header: item, item | ..." of a grouped items model; "" for none.
inline QString shownSections(wm::rillwork::DataModel* model) {
    QStringList sections;
    for (int h = 0; model && h < model->childCount({}); ++h) {
        QStringList names;
        for (int i = 0; i < model->childCount({h}); ++i)
            names << iface::MapUtil::variantTo<GroupListItem>(model->data({h, i})).itemName();
        const auto header = iface::MapUtil::variantTo<GroupListItemHeader>(model->data({h}));
        const QString title = header.data.userType() == QMetaType::QVariantMap
                                  ? header.data.toMap().value("comparator").toString()
                                  : header.data.toString();
        sections << title + ": " + names.join(", ");
    }
    return sections.join(" | ");
}

template <class T = QObject>
T* childNamed(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

// The list view's realised row of the item of that name, once its "itemName" label shows it (a row
// shows new data a loop turn after it is bound to it).
inline wm::rillwork::VisualNode* rowNamed(wm::rillwork::ListView* list, const QString& name) {
    wm::rillwork::DataModel* model = list ? list->dataModel() : nullptr;
    for (int h = 0; model && h < model->childCount({}); ++h)
        for (int i = 0; i < model->childCount({h}); ++i) {
            if (iface::MapUtil::variantTo<GroupListItem>(model->data({h, i})).itemName() != name) continue;
            wm::rillwork::VisualNode* row = list->rowAt({h, i});
            const auto* label = childNamed<wm::rillwork::Label>(row, "itemName");
            return label && label->text() == name ? row : nullptr;
        }
    return nullptr;
}

// The items model's item of that name; a default item when none.
inline GroupListItem itemNamed(wm::rillwork::DataModel* model, const QString& name) {
    for (int h = 0; model && h < model->childCount({}); ++h)
        for (int i = 0; i < model->childCount({h}); ++i) {
            const auto item = iface::MapUtil::variantTo<GroupListItem>(model->data({h, i}));
            if (item.itemName() == name) return item;
        }
    return GroupListItem();
}

}  // namespace pav::test

#endif
