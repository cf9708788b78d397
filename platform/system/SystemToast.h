// System toasts and dialogs. Recording fakes: show() records, the answer comes from the test
// hook finish(), delivered on the next turn. cancel() ends without a finished() signal. A shown
// toast ends by itself, as a phone's does: after its time-out it finishes with Other (4).
#ifndef WM_SYSTEM_SYSTEMTOAST_H
#define WM_SYSTEM_SYSTEMTOAST_H

#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QTimer;

namespace wm::system {

struct SystemUiResult {
    // Numbers as the callers use them [names ours beyond these].
    enum Type { None = 0, ButtonSelection = 1, ConfirmButtonSelection = 2, CancelButtonSelection = 3, Other = 4 };
};
struct SystemUiPosition {
    enum Type { MiddleCenter = 0, TopCenter = 1, BottomCenter = 2 };
};
struct SystemUiModality {
    enum Type { Application = 1, Global = 2 };
};

class SystemUiButton : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
public:
    explicit SystemUiButton(QObject* parent = nullptr) : QObject(parent) {}
    QString label() const { return m_label; }
    void setLabel(QString const& label) { m_label = label; }

private:
    QString m_label;
};

// What toasts and dialogs share: shown state, the registry and the scripted ending.
class SystemUiBase : public QObject {
    Q_OBJECT
public:
    explicit SystemUiBase(QObject* parent = nullptr);
    ~SystemUiBase() override;
    bool isShown() const { return m_shown; }
    // Told whenever a system dialog shows or ends (what it covers gives up the focus) [ours].
    static void setDialogObserver(void (*observer)());

public slots:
    void show();
    // Ends without finished() (the caller reports its own result first).
    void cancel();

signals:
    void finished(wm::system::SystemUiResult::Type value);

protected:
    // Test hook body: the user's answer, on the next turn.
    void pro_finish(int result);
    static QList<SystemUiBase*> pro_shown();

private:
    bool m_shown = false;
};

class SystemToast : public SystemUiBase {
    Q_OBJECT
    Q_PROPERTY(QString body READ body WRITE setBody)
    Q_PROPERTY(QUrl icon READ icon WRITE setIcon)
    Q_PROPERTY(int position READ position WRITE setPosition)
    Q_PROPERTY(int modality READ modality WRITE setModality)
public:
    explicit SystemToast(QObject* parent = nullptr);
    QString body() const { return m_body; }
    void setBody(QString const& body) { m_body = body; }
    QUrl icon() const { return m_icon; }
    void setIcon(QUrl const& icon) { m_icon = icon; }
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    int modality() const { return m_modality; }
    void setModality(int modality) { m_modality = modality; }
    SystemUiButton* button() const { return m_button; }

    // How long the toast shows before it ends by itself: longer with a button to press.
    static constexpr int timeoutMs = 3000;
    static constexpr int buttonTimeoutMs = 6000;
    int timeout() const { return m_button->label().isEmpty() ? timeoutMs : buttonTimeoutMs; }
    // How long it has been shown; 0 when it is not.
    qint64 shownFor() const;

    // Test hooks: toasts shown now (oldest first); the user's answer to one.
    static QList<SystemToast*> shownToasts();
    static void finish(SystemToast* toast, int result) { toast->pro_finish(result); }
    // The bodies of the last toasts shown, oldest first, whether still shown or not.
    static constexpr int recentLimit = 10;
    static QStringList recentBodies();
    // As if the toast had been shown that long ago, its time-out not yet run (a stuck timer).
    void setShownFor(qint64 ms);

private:
    friend class SystemUiBase;
    void prv_showing();
    void prv_ending();

    QString m_body;
    QUrl m_icon;
    int m_position = SystemUiPosition::MiddleCenter;
    int m_modality = SystemUiModality::Application;
    SystemUiButton* m_button;
    QTimer* m_timeout;
    QElapsedTimer m_shown;
    qint64 m_shownBefore = 0;
};

class SystemDialog : public SystemUiBase {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString body READ body WRITE setBody)
public:
    explicit SystemDialog(QObject* parent = nullptr);
    QString title() const { return m_title; }
    void setTitle(QString const& title) { m_title = title; }
    QString body() const { return m_body; }
    void setBody(QString const& body) { m_body = body; }
    SystemUiButton* confirmButton() const { return m_confirm; }
    SystemUiButton* cancelButton() const { return m_cancel; }

    static QList<SystemDialog*> shownDialogs();
    static void finish(SystemDialog* dialog, int result) { dialog->pro_finish(result); }

private:
    QString m_title;
    QString m_body;
    SystemUiButton* m_confirm;
    SystemUiButton* m_cancel;
};

}  // namespace wm::system

Q_DECLARE_METATYPE(wm::system::SystemUiResult::Type)
Q_DECLARE_METATYPE(wm::system::SystemUiPosition::Type)
Q_DECLARE_METATYPE(wm::system::SystemUiModality::Type)

#endif
