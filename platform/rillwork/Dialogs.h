// Sheets and dialogs. open/close act and signal at once; close never deletes (owners connect
// closed() to deleteLater), and a sheet's page gives up its focus before closed().
// openSheets() is the test hook listing what is open.
#ifndef WM_RILLWORK_DIALOGS_H
#define WM_RILLWORK_DIALOGS_H

#include "platform/rillwork/VisualNode.h"

#include <QList>
#include <QPointer>

namespace wm::rillwork {

class Control;
class Page;

class AbstractDialog : public UIObject {
    Q_OBJECT
    Q_PROPERTY(bool opened READ isOpened)
public:
    explicit AbstractDialog(QObject* parent = nullptr) : UIObject(parent) {}
    ~AbstractDialog() override;
    bool isOpened() const { return m_opened; }

    // Every dialog and sheet open now, oldest first.
    static QList<AbstractDialog*> openSheets();

public slots:
    void open();
    void close();

signals:
    void opened();
    void closed();

private:
    bool m_opened = false;
};

class Sheet : public AbstractDialog {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::Page* content READ content WRITE setContent)
    Q_PROPERTY(bool peekEnabled READ peekEnabled WRITE setPeekEnabled)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit Sheet(QObject* parent = nullptr) : AbstractDialog(parent) {}
    Page* content() const;
    // Reparents; the replaced page is deleted when the sheet owned it.
    void setContent(Page* content);
    RW_STORED(bool, peekEnabled, setPeekEnabled, true)

private:
    QPointer<Page> m_content;
};

class Dialog : public AbstractDialog {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::Control* content READ content WRITE setContent)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit Dialog(QObject* parent = nullptr) : AbstractDialog(parent) {}
    Control* content() const;
    void setContent(Control* content);

private:
    QPointer<Control> m_content;
};

}  // namespace wm::rillwork

#endif
