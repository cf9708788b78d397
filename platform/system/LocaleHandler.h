// The system locale; setSystemLocale() is the test hook of a change in the settings.
#ifndef WM_SYSTEM_LOCALEHANDLER_H
#define WM_SYSTEM_LOCALEHANDLER_H

#include <QLocale>
#include <QObject>

namespace wm::system {

struct LocaleType {
    enum Type { Region = 1, Language = 2 };
};

class LocaleHandler : public QObject {
    Q_OBJECT
public:
    explicit LocaleHandler(int type, QObject* parent = nullptr);
    ~LocaleHandler() override;
    int type() const { return m_type; }
    QLocale locale() const;

    // Emits changed() on every handler.
    static void setSystemLocale(QLocale const& locale);

signals:
    void changed();

private:
    int m_type;
};

}  // namespace wm::system

#endif
