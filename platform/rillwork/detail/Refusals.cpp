#include "platform/rillwork/detail/Refusals.h"

#include <QDebug>

namespace wm::rillwork::detail {

namespace {

QList<Refusal>& prv_refusals() {
    static QList<Refusal> st_refusals;
    return st_refusals;
}

// Keeps the owner's refusal of what, logging it when it is new; an empty why takes it back.
void prv_stand(QObject* owner, QString const& what, QString const& why, QString const& logged) {
    QList<Refusal>& all = prv_refusals();
    bool standing = false;
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        if (all[i].owner && (all[i].owner != owner || all[i].property != what)) continue;
        standing = standing || (all[i].owner && all[i].why == why);
        all.removeAt(i);
    }
    if (why.isEmpty()) return;
    if (!standing) qWarning().noquote() << logged;
    all.append({owner, what, why});
}

QString prv_named(QObject const* owner) {
    QString const cls = QString::fromLatin1(owner->metaObject()->className()).section(QStringLiteral("::"), -1);
    return owner->objectName().isEmpty() ? cls : QStringLiteral("%1 \"%2\"").arg(cls, owner->objectName());
}

}  // namespace

void refuse(QObject* owner, char const* property, bool refused, QVariant const& value) {
    QString const name = QString::fromLatin1(property);
    QString const shown = value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName());
    prv_stand(
        owner, name,
        refused ? QStringLiteral("sets %1 to %2, which the stand-in does not honour").arg(name, shown) : QString(),
        QStringLiteral("rillwork: %1.%2 is set to %3, which the stand-in does not honour")
            .arg(QString::fromLatin1(owner->metaObject()->className()), name, shown));
}

void refuseUse(QObject* owner, QString const& what, QString const& why) {
    prv_stand(owner, what, why,
              QStringLiteral("rillwork: %1 %2, which the stand-in refuses").arg(prv_named(owner), why));
}

QList<Refusal> refusals() {
    QList<Refusal> alive;
    for (Refusal const& refusal : prv_refusals())
        if (refusal.owner) alive << refusal;
    return alive;
}

}  // namespace wm::rillwork::detail
