// Sharing by NFC tap. A recording fake: the content set is kept, and a tap (the test hook
// tap()) reports finished or error on the next turn. No NFC hardware is touched.
#ifndef WM_SYSTEM_NFCSHAREMANAGER_H
#define WM_SYSTEM_NFCSHAREMANAGER_H

#include <QByteArray>
#include <QObject>

namespace wm::system {

class NfcShareSuccess : public QObject {
    Q_OBJECT
public:
    enum Type { Unknown = 0, File = 1, Data = 2 };
    Q_ENUM(Type)
};

class NfcShareError : public QObject {
    Q_OBJECT
public:
    enum Type { Unknown = 0, NoContentToShare = 1, TransferFailed = 2, Cancelled = 3 };
    Q_ENUM(Type)
};

struct NfcShareMode {
    enum Type { Disabled = 0, Data = 1 };
};

class NfcShareManager : public QObject {
    Q_OBJECT
public:
    explicit NfcShareManager(QObject* parent = nullptr) : QObject(parent) {}
    void setShareMode(int mode) { m_mode = mode; }
    int shareMode() const { return m_mode; }
    // 0 when taken; NoContentToShare for empty data, and while sharing is off [shape ours].
    int setShareContent(QString const& mimeType, QByteArray const& data);
    QString shareMimeType() const { return m_mimeType; }
    QByteArray shareData() const { return m_data; }

    // Test hook: a peer device was tapped.
    void tap(bool transferred = true);

signals:
    void finished(wm::system::NfcShareSuccess::Type result);
    void error(wm::system::NfcShareError::Type error);

private:
    int m_mode = NfcShareMode::Disabled;
    QString m_mimeType;
    QByteArray m_data;
};

}  // namespace wm::system

#endif
