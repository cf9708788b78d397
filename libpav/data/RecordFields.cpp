#include "pav/detail/RecordFields.h"

#include <QtCore/QMetaEnum>

#include <limits>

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

bool parseDecimal(const QString& text, qint64* value, bool isUnsigned) {
    const bool negative = !isUnsigned && text.startsWith(QLatin1Char('-'));
    const int start = negative ? 1 : 0;
    if (text.size() == start) return false;
    quint64 magnitude = 0;
    const quint64 limit = isUnsigned ? std::numeric_limits<quint64>::max()
                                     : quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    for (int i = start; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9') return false;
        const unsigned digit = c - '0';
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    *value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

qint64 decimalValue(const QString& text, bool isUnsigned) {
    qint64 value = 0;
    return parseDecimal(text, &value, isUnsigned) ? value : 0;
}

}  // namespace pav::detail
