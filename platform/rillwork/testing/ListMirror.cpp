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
    if (list.rowCount() != expected.size())
        return QStringLiteral("%1 rows for %2 items").arg(list.rowCount()).arg(expected.size());
    QList<VisualNode*> const rows = list.rows();
    if (rows.isEmpty() != expected.isEmpty()) return QStringLiteral("%1 rows realised").arg(rows.size());
    QSet<VisualNode*> seen;
    int first = -1;
    int last = -1;
    for (int i = 0; i < expected.size(); ++i) {
        QVariantList const& path = expected[i];
        QString at = prv_pathText(path);
        if (list.pathAt(i) != path || list.rowIndexOf(path) != i)
            return QStringLiteral("%1 is not row %2").arg(at).arg(i);
        VisualNode* node = list.rowAt(path);
        if (!node) continue;
        if (last >= 0 && last != i - 1)
            return QStringLiteral("realised rows end at %1 and go on at %2").arg(last).arg(i);
        if (first < 0) first = i;
        last = i;
        auto* row = qobject_cast<MirrorRow*>(node);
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
    if (seen.size() != rows.size())
        return QStringLiteral("%1 rows for %2 realised paths").arg(rows.size()).arg(seen.size());
    return QString();
}

}  // namespace wm::rillwork::testing
