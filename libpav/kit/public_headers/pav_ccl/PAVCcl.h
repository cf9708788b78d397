// The UI's usage-analytics client: one object per event sent, every library failure only logged.
#ifndef PAV_CCL_PAVCCL_H
#define PAV_CCL_PAVCCL_H

#include <QtCore/QString>

struct ccl_client;

namespace pav_ccl {

class PAVCclEventAttributes;

class PAVCcl {
public:
    enum EventKind { Start = 0, End = 1, Custom = 2, Foreground = 4, Background = 5, Error = 6, ContentView = 7 };

    // The name only appears in the log.
    explicit PAVCcl(const QString& name);
    ~PAVCcl();
    PAVCcl(const PAVCcl&) = delete;
    PAVCcl& operator=(const PAVCcl&) = delete;

    // With a description the event carries "eventDesc" and, for a value, key = value (value = value
    // without a key); a kind outside EventKind sends nothing.
    void logEvent(int kind, const QString& description, const QString& key, const QString& value);
    void logEvent(int kind);
    void logError(const QString& value);
    void logCustomEvent(const QString& description, const PAVCclEventAttributes& attributes);

    // The size bucket of a byte count ("<100kB" … "4MB-5MB", ">5MB").
    static QString sizeCategory(qint64 bytes);
    // MD5 of the Latin-1 bytes in lower-case hex; empty for an empty text.
    static QString anonymisedId(const QString& text);

private:
    void prv_init();
    // A failing code is logged, except when it repeats the last one logged.
    static void prv_judge(int result, const char* text);

    ccl_client* m_handle = nullptr;
    QString m_name;

    static QString st_version;
    static int st_lastErrorCode;
};

}  // namespace pav_ccl

#endif
