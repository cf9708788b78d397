// One PPS object, opened through zeld: whole-frame reads and writes, readyRead when a frame
// waits, and the PPS text format of attribute maps (json-typed values).
#ifndef WM_PPSOBJECT_H
#define WM_PPSOBJECT_H

#include <QObject>
#include <QVariantMap>

class QSocketNotifier;

namespace wm {

struct PpsOpenMode {
    // Bits: 1 write, 2 read (subscribe); write opens create the object.
    enum Type { Publish = 1, Subscribe = 2, PublishAndSubscribe = 3 };
};

class PpsObject : public QObject {
    Q_OBJECT
public:
    // path: "/pps/..." with options ("?delta") as the platform takes them.
    explicit PpsObject(QString const& path, QObject* parent = nullptr);
    ~PpsObject() override;

    bool open(int mode = PpsOpenMode::PublishAndSubscribe);
    bool isOpen() const { return m_fd >= 0; }
    bool isReadyRead() const { return m_ready; }
    // One frame; empty with *ok false on an error (error() says which). Once the daemon has ended
    // the connection, no readyRead follows.
    QByteArray read(bool* ok = nullptr);
    // One frame; false on an error.
    bool write(QByteArray const& frame);
    void close();
    // errno of the last failure, 0 when none.
    int error() const { return m_error; }
    QString errorString() const;

    // "name::text", "name:n:5", "name:b:true", "name:json:{…}" lines; *ok false (and empty) for
    // a name the format cannot carry.
    static QByteArray encode(QVariantMap const& attributes, bool* ok = nullptr);
    // The attributes of a frame; the object line ("@name") and removal lines ("-name") carry none.
    // *ok false for a line that is no attribute.
    static QVariantMap decode(QByteArray const& frame, bool* ok = nullptr);

signals:
    void readyRead();

private:
    void prv_fail(int error);

    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_ready = false;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace wm

#endif
