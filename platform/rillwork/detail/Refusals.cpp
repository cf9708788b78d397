#include "platform/rillwork/detail/Refusals.h"

#include <QDebug>

namespace wm::rillwork::detail {

namespace {

QList<Refusal>& prv_refusals() {
    static QList<Refusal> st_refusals;
    return st_refusals;
}

}  // namespace

void refuse(QObject* owner, char const* property, bool refused, QVariant const& value) {
    QList<Refusal>& all = prv_refusals();
    QString const name = QString::fromLatin1(property);
    for (int i = int(all.size()) - 1; i >= 0; --i)
        if (!all[i].owner || (all[i].owner == owner && all[i].property == name)) all.removeAt(i);
    if (!refused) return;
    QString const shown = value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName());
    qWarning().noquote() << QStringLiteral("rillwork: %1.%2 is set to %3, which the stand-in does not honour")
                                .arg(QString::fromLatin1(owner->metaObject()->className()), name, shown);
    all.append({owner, name, shown});
}

QList<Refusal> refusals() {
    QList<Refusal> alive;
    for (Refusal const& refusal : prv_refusals())
        if (refusal.owner) alive << refusal;
    return alive;
}

}  // namespace wm::rillwork::detail
