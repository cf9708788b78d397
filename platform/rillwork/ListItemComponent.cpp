#include "platform/rillwork/ListItemComponent.h"

#include "platform/rillwork/VisualNode.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace wm::rillwork {

namespace {

char const st_data[] = "ListItemData";

// The context a row was made in: its child, so that it goes with the row.
QQmlContext* prv_rowContext(VisualNode* row) {
    return row ? row->findChild<QQmlContext*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

bool ListItemComponent::matches(QString const& rowType) const {
    if (!m_content) return false;
    return m_type.isEmpty() ? rowType != QLatin1String("header") : m_type == rowType;
}

VisualNode* ListItemComponent::create(QVariant const& data) const {
    if (!m_content) return nullptr;
    QQmlContext* outer = m_content->creationContext() ? m_content->creationContext() : qmlContext(this);
    if (!outer) return nullptr;
    auto* context = new QQmlContext(outer);
    context->setContextProperty(QString::fromLatin1(st_data), data);
    QObject* made = m_content->create(context);
    auto* row = qobject_cast<VisualNode*>(made);
    if (!row) {
        delete made;
        delete context;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(row, QQmlEngine::CppOwnership);
    context->setParent(row);
    return row;
}

bool ListItemComponent::bind(VisualNode* row, QVariant const& data) {
    QQmlContext* context = prv_rowContext(row);
    if (!context) return false;
    context->setContextProperty(QString::fromLatin1(st_data), data);
    return true;
}

}  // namespace wm::rillwork
