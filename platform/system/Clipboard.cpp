#include "platform/system/Clipboard.h"

#include <QHash>
#include <QMutex>

namespace wm::system {

namespace {

struct Store {
    QMutex mutex;
    QHash<QString, QByteArray> values;
};

Store& prv_store() {
    static Store st_store;
    return st_store;
}

}  // namespace

void Clipboard::clear() {
    QMutexLocker lock(&prv_store().mutex);
    prv_store().values.clear();
}

bool Clipboard::insert(QString const& mimeType, QByteArray const& data) {
    if (mimeType.isEmpty()) return false;
    QMutexLocker lock(&prv_store().mutex);
    prv_store().values.insert(mimeType, data);
    return true;
}

QByteArray Clipboard::value(QString const& mimeType) const {
    QMutexLocker lock(&prv_store().mutex);
    return prv_store().values.value(mimeType);
}

}  // namespace wm::system
