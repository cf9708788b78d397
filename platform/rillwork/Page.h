// AbstractPane, Page and its TitleBar.
#ifndef WM_RILLWORK_PAGE_H
#define WM_RILLWORK_PAGE_H

#include "platform/rillwork/VisualNode.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QVector>

namespace wm::rillwork {

class AbstractActionItem;
class AbstractShortcut;
class ActionItem;
class Control;

class AbstractPane : public UIObject {
    Q_OBJECT
public:
    explicit AbstractPane(QObject* parent = nullptr) : UIObject(parent) {}
};

// Whether a bar shows: as the page's kind has it, shown, hidden, or over the page's content.
struct ChromeVisibility {
    enum Type { Default = 0, Visible = 1, Hidden = 2, Overlay = 3 };
};

// What a page does while the virtual keyboard shows [values the callers']: keeps its size, the
// keyboard over its bottom, or makes room for it above it (a page's default, as a caller that sets
// 0 on a new page has it). Read as the keyboard comes up for the page's field (VirtualKeyboard.h).
struct PageResizeBehavior {
    enum Type { None = 0, Resize = 1 };
};

struct TitleBarKind {
    enum Type { Default = 0, Segmented = 1, FreeForm = 2, TextField = 3 };
};

class TitleBar : public UIObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(int visibility READ visibility WRITE setVisibility)
    Q_PROPERTY(wm::rillwork::ActionItem* acceptAction READ acceptAction WRITE setAcceptAction)
    Q_PROPERTY(wm::rillwork::ActionItem* dismissAction READ dismissAction WRITE setDismissAction)
public:
    explicit TitleBar(QObject* parent = nullptr) : UIObject(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(int, visibility, setVisibility, 0)

public:
    ActionItem* acceptAction() const;
    ActionItem* dismissAction() const;
    // Reparents; 0 removes (and deletes) the current one.
    void setAcceptAction(ActionItem* action);
    void setDismissAction(ActionItem* action);

private:
    QPointer<ActionItem> m_accept;
    QPointer<ActionItem> m_dismiss;
};

class Page : public AbstractPane {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::Control* content READ content WRITE setContent)
    Q_PROPERTY(wm::rillwork::TitleBar* titleBar READ titleBar WRITE setTitleBar)
    Q_PROPERTY(int resizeBehavior READ resizeBehavior WRITE setResizeBehavior)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::AbstractActionItem> actions READ actionList)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit Page(QObject* parent = nullptr) : AbstractPane(parent) {}

    Control* content() const;
    // Reparents; the content it replaces is deleted when the page owned it.
    void setContent(Control* content);
    TitleBar* titleBar() const;
    void setTitleBar(TitleBar* titleBar);
    RW_STORED(int, resizeBehavior, setResizeBehavior, PageResizeBehavior::Resize)

public:
    // placement: ActionBarPlacement (2 = on the bar). Reparents.
    void addAction(AbstractActionItem* action, int placement = 0);
    // Hands the action back (parent cleared).
    bool removeAction(AbstractActionItem* action);
    // Empties the list, deletes none (callers re-add the ones they keep).
    void removeAllActions();
    int actionCount() const { return m_actions.size(); }
    AbstractActionItem* actionAt(int i) const;
    void addShortcut(AbstractShortcut* shortcut);
    int shortcutCount() const { return m_shortcuts.size(); }
    AbstractShortcut* shortcutAt(int i) const;
    // The page's own back button in a NavigationPane [ours]; reparents.
    void setNavigationBackButton(ActionItem* action);
    ActionItem* navigationBackButton() const;

private:
    QQmlListProperty<AbstractActionItem> actionList();
    void prv_addDeclared(AbstractActionItem* action);

    QPointer<Control> m_content;
    QPointer<TitleBar> m_titleBar;
    QVector<QPointer<AbstractActionItem>> m_actions;
    QVector<QPointer<AbstractShortcut>> m_shortcuts;
    QPointer<ActionItem> m_back;
};

class AbstractCover : public UIObject {
    Q_OBJECT
public:
    explicit AbstractCover(QObject* parent = nullptr) : UIObject(parent) {}
};

class SceneCover : public AbstractCover {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::Control* content READ content WRITE setContent)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit SceneCover(QObject* parent = nullptr) : AbstractCover(parent) {}
    Control* content() const;
    void setContent(Control* content);

private:
    QPointer<Control> m_content;
};

}  // namespace wm::rillwork

#endif
