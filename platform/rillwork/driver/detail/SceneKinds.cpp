#include "platform/rillwork/driver/detail/SceneKinds.h"

#include <QHash>
#include <QMetaObject>
#include <QVector>

namespace wm::rillwork::detail {

namespace {

QVector<ControlKind> prv_table() {
    return {
        containerKind(),
        customControlKind(),
        scrollViewKind(),
        listViewKind(),
        labelKind(),
        textFieldKind(),
        textAreaKind(),
        buttonKind(),
        imageButtonKind(),
        imageToggleButtonKind(),
        checkBoxKind(),
        toggleButtonKind(),
        activityIndicatorKind(),
        dividerKind(),
        progressIndicatorKind(),
        sliderKind(),
        dropDownKind(),
        segmentedControlKind(),
        radioGroupKind(),
        dateTimePickerKind(),
        imageViewKind(),
        headerKind(),
        standardListItemKind(),
        tokenEntryKind(),
        cameraKind(),
        qrCodeViewKind(),
    };
}

}  // namespace

ControlKind const& kindOf(QObject const* node) {
    static QVector<ControlKind> const st_table = prv_table();
    static ControlKind const st_generic = genericKind();
    static QHash<QMetaObject const*, ControlKind const*> const st_byType = [] {
        QHash<QMetaObject const*, ControlKind const*> byType;
        for (ControlKind const& kind : st_table) byType.insert(kind.type, &kind);
        return byType;
    }();
    // The nearest class in the table, looked up each time: a markup-made type's meta-object is
    // freed with the type and its address reused, so no lookup is remembered by address.
    for (QMetaObject const* type = node->metaObject(); type; type = type->superClass())
        if (auto const known = st_byType.constFind(type); known != st_byType.constEnd()) return **known;
    return st_generic;
}

}  // namespace wm::rillwork::detail
