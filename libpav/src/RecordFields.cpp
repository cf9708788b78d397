#include "pav/detail/RecordFields.h"

#include <QtCore/QMetaEnum>

namespace pav::detail {

namespace {

QMetaEnum typeEnumeration(const QMetaObject& holder) {
    for (int i = 0; i < holder.enumeratorCount(); ++i)
        if (qstrcmp(holder.enumerator(i).name(), "Type") == 0) return holder.enumerator(i);
    return QMetaEnum();
}

}  // namespace

int enumValue(const QMetaObject& holder, const QString& name, int fallback) {
    const QMetaEnum type = typeEnumeration(holder);
    if (!type.isValid()) return fallback;
    bool ok = false;
    const int value = type.keyToValue(name.toLatin1().constData(), &ok);
    return ok ? value : fallback;
}

QString enumName(const QMetaObject& holder, int value) {
    const QMetaEnum type = typeEnumeration(holder);
    const char* const key = type.isValid() ? type.valueToKey(value) : nullptr;
    return key ? QString::fromLatin1(key) : QString();
}

qint64 decimalValue(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

}  // namespace pav::detail
