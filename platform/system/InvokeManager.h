// Invocation of other applications and the card life cycle. A recording fake: every request is
// kept in a process-wide record, replies finish on the next turn with the error scripted for
// their target, and the platform's side (being invoked, pooled, a child card done) comes from
// the test hooks. Another application's card that a stand-in plays in the process (the phone's
// calendar) serves its targets: it is handed each request to them on the next turn. A target the
// application's own manifest declares ("Invoke-Target: ID") is the application's own card: the
// request is delivered to its managers on the next turn, and the card is pooled once it is done.
#ifndef WM_SYSTEM_INVOKEMANAGER_H
#define WM_SYSTEM_INVOKEMANAGER_H

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace wm::system {

struct ApplicationStartupMode {
    enum Type { LaunchApplication = 0, InvokeApplication = 1, InvokeViewer = 2, InvokeCard = 3 };
};

struct InvokeReplyError {
    enum Type { None = 0, NoTarget = 1, BadRequest = 2, Internal = 3, TargetNotOwned = 4 };
};

class InvokeSource {
public:
    InvokeSource() = default;
    InvokeSource(unsigned groupId, QString installId) : m_groupId(groupId), m_installId(std::move(installId)) {}
    unsigned groupId() const { return m_groupId; }
    QString installId() const { return m_installId; }

private:
    unsigned m_groupId = 0;
    QString m_installId;
};

class InvokeRequest {
public:
    QString target() const { return m_target; }
    void setTarget(QString const& target) { m_target = target; }
    QString action() const { return m_action; }
    void setAction(QString const& action) { m_action = action; }
    QString mimeType() const { return m_mimeType; }
    void setMimeType(QString const& mimeType) { m_mimeType = mimeType; }
    QUrl uri() const { return m_uri; }
    void setUri(QUrl const& uri) { m_uri = uri; }
    QByteArray data() const { return m_data; }
    void setData(QByteArray const& data) { m_data = data; }
    int fileTransferMode() const { return m_fileTransferMode; }
    void setFileTransferMode(int mode) { m_fileTransferMode = mode; }
    int perimeter() const { return m_perimeter; }
    void setPerimeter(int perimeter) { m_perimeter = perimeter; }
    InvokeSource source() const { return m_source; }
    void setSource(InvokeSource const& source) { m_source = source; }
    QVariantMap metadata() const { return m_metadata; }
    void setMetadata(QVariantMap const& metadata) { m_metadata = metadata; }

private:
    QString m_target;
    QString m_action;
    QString m_mimeType;
    QUrl m_uri;
    QByteArray m_data;
    int m_fileTransferMode = 0;
    int m_perimeter = 0;
    InvokeSource m_source;
    QVariantMap m_metadata;
};

class CardDoneMessage {
public:
    QString reason() const { return m_reason; }
    void setReason(QString const& reason) { m_reason = reason; }
    QString data() const { return m_data; }
    void setData(QString const& data) { m_data = data; }
    QString dataType() const { return m_dataType; }
    void setDataType(QString const& dataType) { m_dataType = dataType; }

private:
    QString m_reason;
    QString m_data;
    QString m_dataType;
};

class InvokeReply : public QObject {
    Q_OBJECT
public:
    explicit InvokeReply(QObject* parent = nullptr) : QObject(parent) {}
    int error() const { return m_error; }
    bool isFinished() const { return m_finished; }

signals:
    void finished();

private:
    friend class InvokeManager;
    int m_error = InvokeReplyError::None;
    bool m_finished = false;
};

class InvokeManager : public QObject {
    Q_OBJECT
public:
    explicit InvokeManager(QObject* parent = nullptr);
    ~InvokeManager() override;

    // The process's start-up mode: $ZEL_STARTUP_MODE (launch when unset), or the one the hook set.
    int startupMode() const;
    // Recorded; the reply (the caller owns it) finishes on the next turn with the error
    // scripted for the target (none by default).
    InvokeReply* invoke(InvokeRequest const& request);
    void requestCardReadyCheck(bool check);
    void cardReady();
    void sendCardDone(CardDoneMessage const& message);

    // Test hooks. Records are process-wide, oldest first.
    static void setStartupMode(int mode);
    static void setReplyError(QString const& target, int error);
    static QList<InvokeRequest> invocations();
    static QList<CardDoneMessage> cardsDone();
    static int cardReadyCount();
    static bool cardReadyCheckRequested();
    // Emit on every manager.
    static void deliverInvocation(InvokeRequest const& request);
    static void poolCard(CardDoneMessage const& message);
    static void childDone(CardDoneMessage const& message);
    static void checkCardReady();
    // The card that opens for requests to the target from now on; an empty one leaves the target.
    using Card = std::function<void(InvokeRequest const&)>;
    static void serve(QString const& target, Card card);
    // Forgets records, scripted errors and the start-up mode set by the hook.
    static void reset();

signals:
    void invoked(const wm::system::InvokeRequest& request);
    void cardReadyCheck();
    void cardPooled(const wm::system::CardDoneMessage& message);
    void childCardDone(const wm::system::CardDoneMessage& message);
};

// Registers the namespace's metatypes (idempotent; the fakes' constructors call it).
void registerMetaTypes();

}  // namespace wm::system

Q_DECLARE_METATYPE(wm::system::InvokeRequest)
Q_DECLARE_METATYPE(wm::system::CardDoneMessage)

#endif
