// HOME, and with it the user's settings store, in a temporary folder while the object lives. Qt
// takes the store's location from HOME once per process, so it is pointed there explicitly.
#ifndef PAV_TESTS_TEMPORARYHOME_H
#define PAV_TESTS_TEMPORARYHOME_H

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

namespace pav::test {

class TemporaryHome {
public:
    TemporaryHome() : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configFolder());
    }
    ~TemporaryHome() {
        qputenv("HOME", m_oldHome);
        if (!m_oldConfig.isNull()) qputenv("XDG_CONFIG_HOME", m_oldConfig);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const { return m_home.isValid(); }
    QString path() const { return m_home.path(); }
    QString configFolder() const { return QDir(m_home.path()).filePath(".config"); }

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome, m_oldConfig;
};

}  // namespace pav::test

#endif
