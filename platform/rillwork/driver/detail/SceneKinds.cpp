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
    };
}

}  // namespace

ControlKind const& kindOf(QObject const* node) {
    static QVector<ControlKind> const st_table = prv_table();
    static ControlKind const st_generic = genericKind();
    static QHash<QMetaObject const*, ControlKind const*> st_byType = [] {
        QHash<QMetaObject const*, ControlKind const*> byType;
        for (ControlKind const& kind : st_table) byType.insert(kind.type, &kind);
        return byType;
    }();
    QMetaObject const* const type = node->metaObject();
    if (auto const known = st_byType.constFind(type); known != st_byType.constEnd()) return **known;
    // The nearest base in the table; remembered for the class (the table is used on the UI thread only).
    ControlKind const* kind = &st_generic;
    for (QMetaObject const* base = type->superClass(); base; base = base->superClass())
        if (auto const known = st_byType.constFind(base); known != st_byType.constEnd()) {
            kind = *known;
            break;
        }
    st_byType.insert(type, kind);
    return *kind;
}

}  // namespace wm::rillwork::detail
