// Action items, action sets, the application menu and shortcuts. trigger() is the test hook
// that stands for the user choosing the action or pressing the key.
#ifndef WM_RILLWORK_ACTIONS_H
#define WM_RILLWORK_ACTIONS_H

#include "platform/rillwork/VisualNode.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QUrl>
#include <QVector>

namespace wm::rillwork {

class AbstractShortcut : public UIObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
public:
    explicit AbstractShortcut(QObject* parent = nullptr) : UIObject(parent) {}
    RW_STORED(bool, isEnabled, setEnabled, true)

public:
    void trigger() {
        if (isEnabled()) emit triggered();
    }

signals:
    void triggered();
};

class Shortcut : public AbstractShortcut {
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey)
public:
    explicit Shortcut(QObject* parent = nullptr) : AbstractShortcut(parent) {}
    RW_STORED(QString, key, setKey, QString())
};

struct SystemShortcuts {
    enum Type {
        Edit = 0xF221,
        Search = 0xF220,
        Reply = 0xF246,
        Forward = 0xF050,
        ZoomIn = 0xF232,
        ZoomOut = 0xF233,
        Delete = 0xF057
    };
};

class SystemShortcut : public AbstractShortcut {
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    explicit SystemShortcut(int type = 0, QObject* parent = nullptr) : AbstractShortcut(parent), m_type(type) {}
    RW_STORED(int, type, setType, 0)
};

struct ActionBarPlacement {
    enum Type { Default = 0, InOverflow = 1, OnBar = 2 };
};

class AbstractActionItem : public UIObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QUrl imageSource READ imageSource WRITE setImageSource)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int actionBarPlacement READ actionBarPlacement WRITE setActionBarPlacement)
public:
    explicit AbstractActionItem(QObject* parent = nullptr) : UIObject(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(QUrl, imageSource, setImageSource, QUrl())
    RW_STORED(bool, isEnabled, setEnabled, true)
    RW_STORED(int, actionBarPlacement, setActionBarPlacement, ActionBarPlacement::Default)

public:
    // Reparents; the shortcut triggers the action.
    void addShortcut(AbstractShortcut* shortcut);
    int shortcutCount() const { return m_shortcuts.size(); }
    AbstractShortcut* shortcutAt(int i) const { return i >= 0 && i < m_shortcuts.size() ? m_shortcuts[i] : nullptr; }

    void trigger() {
        if (isEnabled()) emit triggered();
    }

signals:
    void triggered();

private:
    QVector<QPointer<AbstractShortcut>> m_shortcuts;
};

class ActionItem : public AbstractActionItem {
    Q_OBJECT
public:
    explicit ActionItem(QObject* parent = nullptr) : AbstractActionItem(parent) {}
};

// The platform's own kinds of action come with its titles; a page may give another.
class DeleteActionItem : public ActionItem {
    Q_OBJECT
public:
    explicit DeleteActionItem(QObject* parent = nullptr) : ActionItem(parent) { setTitle(QStringLiteral("Delete")); }
};

class MultiSelectActionItem : public ActionItem {
    Q_OBJECT
public:
    explicit MultiSelectActionItem(QObject* parent = nullptr) : ActionItem(parent) {
        setTitle(QStringLiteral("Select More"));
    }
};

class HelpActionItem : public ActionItem {
    Q_OBJECT
public:
    explicit HelpActionItem(QObject* parent = nullptr) : ActionItem(parent) { setTitle(QStringLiteral("Help")); }
};

class SettingsActionItem : public ActionItem {
    Q_OBJECT
public:
    explicit SettingsActionItem(QObject* parent = nullptr) : ActionItem(parent) {
        setTitle(QStringLiteral("Settings"));
    }
};

class InvokeQuery : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mimeType READ mimeType WRITE setMimeType)
    Q_PROPERTY(QUrl uri READ uri WRITE setUri)
    Q_PROPERTY(int fileTransferMode READ fileTransferMode WRITE setFileTransferMode)
    Q_PROPERTY(QString invokeActionId READ invokeActionId WRITE setInvokeActionId)
    Q_PROPERTY(QString invokeTargetId READ invokeTargetId WRITE setInvokeTargetId)
    Q_PROPERTY(QByteArray data READ data WRITE setData)
public:
    explicit InvokeQuery(QObject* parent = nullptr) : QObject(parent) {}
    RW_STORED(QString, mimeType, setMimeType, QString())
    RW_STORED(QUrl, uri, setUri, QUrl())
    RW_STORED(int, fileTransferMode, setFileTransferMode, 0)
    RW_STORED(QString, invokeActionId, setInvokeActionId, QString())
    RW_STORED(QString, invokeTargetId, setInvokeTargetId, QString())
    RW_STORED(QByteArray, data, setData, QByteArray())
};

// Triggered, it hands its query to the platform's invocation framework (which records it: no
// menu of targets is played).
class InvokeActionItem : public ActionItem {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::InvokeQuery* query READ query WRITE setQuery)
public:
    explicit InvokeActionItem(QObject* parent = nullptr);
    // Takes the query (reparents).
    explicit InvokeActionItem(InvokeQuery* query, QObject* parent = nullptr) : InvokeActionItem(parent) {
        setQuery(query);
    }
    InvokeQuery* query() const { return m_query; }
    void setQuery(InvokeQuery* query) {
        if (query) query->setParent(this);
        m_query = query;
    }

private:
    void prv_invoke();

    QPointer<InvokeQuery> m_query;
};

class ActionSet : public UIObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::AbstractActionItem> actions READ actionList)
    Q_CLASSINFO("DefaultProperty", "actions")
public:
    explicit ActionSet(QObject* parent = nullptr) : UIObject(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(QString, subtitle, setSubtitle, QString())

public:
    // add/insert reparent; remove hands back; removeAll deletes.
    void add(AbstractActionItem* action) { insert(-1, action); }
    void insert(int index, AbstractActionItem* action);
    bool remove(AbstractActionItem* action);
    void removeAll();
    int count() const { return m_actions.size(); }
    AbstractActionItem* at(int i) const { return i >= 0 && i < m_actions.size() ? m_actions[i] : nullptr; }

private:
    QQmlListProperty<AbstractActionItem> actionList();

    QVector<QPointer<AbstractActionItem>> m_actions;
};

class Menu : public QObject {
    Q_OBJECT
public:
    explicit Menu(QObject* parent = nullptr) : QObject(parent) {}
    // Each setter and addAction reparents.
    void setHelpAction(HelpActionItem* action);
    void setSettingsAction(SettingsActionItem* action);
    void addAction(ActionItem* action);
    HelpActionItem* helpAction() const { return m_help; }
    SettingsActionItem* settingsAction() const { return m_settings; }
    int actionCount() const { return m_actions.size(); }
    ActionItem* actionAt(int i) const { return i >= 0 && i < m_actions.size() ? m_actions[i] : nullptr; }

private:
    QPointer<HelpActionItem> m_help;
    QPointer<SettingsActionItem> m_settings;
    QVector<QPointer<ActionItem>> m_actions;
};

}  // namespace wm::rillwork

#endif
