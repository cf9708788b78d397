#include "platform/wm/SystemInfo.h"

#include <QList>

namespace wm {

namespace {

QList<MemoryInfo*>& prv_memoryInfos() {
    static QList<MemoryInfo*> st_all;
    return st_all;
}

QString& prv_version() {
    static QString st_version = QStringLiteral("1.0.0.0");
    return st_version;
}

}  // namespace

MemoryInfo::MemoryInfo(QObject* parent) : QObject(parent) {
    qRegisterMetaType<LowMemoryWarningLevel::Type>("wm::LowMemoryWarningLevel::Type");
    prv_memoryInfos().append(this);
}

MemoryInfo::~MemoryInfo() { prv_memoryInfos().removeAll(this); }

void MemoryInfo::warn(LowMemoryWarningLevel::Type level) {
    for (MemoryInfo* info : QList<MemoryInfo*>(prv_memoryInfos())) emit info->lowMemory(level);
}

QString PackageInfo::version() const { return prv_version(); }
void PackageInfo::setVersion(QString const& version) { prv_version() = version; }

}  // namespace wm
