// A row layout a document gives its list (ListView's listItemComponents): rows of the component's
// type (any row but a header when the type is empty) are made from it, the row's data reachable
// inside as ListItemData, and follow their data when the list binds them again.
#ifndef WM_RILLWORK_LISTITEMCOMPONENT_H
#define WM_RILLWORK_LISTITEMCOMPONENT_H

#include "platform/rillwork/detail/props.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>

namespace wm::rillwork {

class VisualNode;

class ListItemComponent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType)
    Q_PROPERTY(QQmlComponent* content READ content WRITE setContent)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit ListItemComponent(QObject* parent = nullptr) : QObject(parent) {}

    RW_STORED(QString, type, setType, QString())
    QQmlComponent* content() const { return m_content; }
    void setContent(QQmlComponent* content) { m_content = content; }

public:
    bool matches(QString const& rowType) const;
    // A new row showing the data; null when the layout makes no visual node.
    VisualNode* create(QVariant const& data) const;
    // Shows new data in a row this component made; false for any other row.
    static bool bind(VisualNode* row, QVariant const& data);

private:
    QPointer<QQmlComponent> m_content;
};

}  // namespace wm::rillwork

#endif
