// Memory warnings and the package's own version; the values come from test hooks.
#ifndef WM_SYSTEMINFO_H
#define WM_SYSTEMINFO_H

#include <QObject>

namespace wm {

struct LowMemoryWarningLevel {
    enum Type { Normal = 0, LowPriority = 1, HighPriority = 2 };
};

class MemoryInfo : public QObject {
    Q_OBJECT
public:
    explicit MemoryInfo(QObject* parent = nullptr);
    ~MemoryInfo() override;
    // Test hook: the platform warns every MemoryInfo.
    static void warn(LowMemoryWarningLevel::Type level);

signals:
    void lowMemory(wm::LowMemoryWarningLevel::Type level);
};

class PackageInfo {
public:
    QString version() const;
    static void setVersion(QString const& version);
};

}  // namespace wm

Q_DECLARE_METATYPE(wm::LowMemoryWarningLevel::Type)

#endif
