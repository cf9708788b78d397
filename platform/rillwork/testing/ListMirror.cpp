#include "platform/rillwork/testing/ListMirror.h"

#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/testing/MirrorRow.h"

#include <QSet>

namespace wm::rillwork::testing {

namespace {

QString prv_pathText(QVariantList const& path) {
    QStringList parts;
    for (QVariant const& index : path) parts << index.toString();
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

}  // namespace

VisualNode* ListMirror::createItem(ListView*, QString const& type) {
    ++m_created;
    return new MirrorRow(type);
}

void ListMirror::updateItem(ListView*, VisualNode* listItem, QString const& type, QVariantList const& indexPath,
                            QVariant const& data) {
    ++m_updated;
    if (auto* row = qobject_cast<MirrorRow*>(listItem)) row->bind(type, indexPath, data);
}

QList<QVariantList> ListMirror::paths(DataModel& model) {
    QList<QVariantList> all;
    int count = model.childCount(QVariantList());
    for (int i = 0; i < count; ++i) {
        QVariantList path{i};
        all.append(path);
        if (!model.hasChildren(path)) continue;
        int children = model.childCount(path);
        for (int j = 0; j < children; ++j) all.append(QVariantList{i, j});
    }
    return all;
}

QString ListMirror::compare(ListView const& list, DataModel& model, ListItemTypeMapper* mapper) {
    QList<QVariantList> expected = paths(model);
    QList<VisualNode*> rows = list.rows();
    if (rows.size() != expected.size())
        return QStringLiteral("%1 rows for %2 items").arg(rows.size()).arg(expected.size());
    QSet<VisualNode*> seen;
    for (QVariantList const& path : expected) {
        auto* row = qobject_cast<MirrorRow*>(list.rowAt(path));
        QString at = prv_pathText(path);
        if (!row) return QStringLiteral("no mirror row at %1").arg(at);
        if (seen.contains(row)) return QStringLiteral("row at %1 shown twice").arg(at);
        seen.insert(row);
        QVariant data = model.data(path);
        QString type = mapper ? mapper->itemType(data, path) : model.itemType(path);
        if (row->madeAs() != type || row->type() != type)
            return QStringLiteral("row at %1 is a %2 row bound as %3, item type %4")
                .arg(at, row->madeAs(), row->type(), type);
        if (row->data() != data)
            return QStringLiteral("row at %1 shows %2, model has %3").arg(at, row->data().toString(), data.toString());
    }
    return QString();
}

}  // namespace wm::rillwork::testing
