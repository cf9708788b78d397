// The pieces a ListView is built from: layouts, the item provider, the type mapper, the row
// listener interface and the two default rows (Header, StandardListItem).
#ifndef WM_RILLWORK_LISTITEMS_H
#define WM_RILLWORK_LISTITEMS_H

#include "platform/rillwork/Control.h"

#include <QUrl>
#include <QVariant>

namespace wm::rillwork {

class ListView;

// How a list of two levels shows its sections' headers: not at all, scrolling with the items, or
// pinned to the list's top while their items go under them (2 too, by the drawing).
struct HeaderMode {
    enum Type { None = 0, Standard = 1, Sticky = 3 };
};

class ListLayout : public QObject {
    Q_OBJECT
    Q_PROPERTY(int headerMode READ headerMode WRITE setHeaderMode)
public:
    explicit ListLayout(QObject* parent = nullptr) : QObject(parent) {}
    RW_STORED(int, headerMode, setHeaderMode, HeaderMode::Standard)
};

class StackListLayout : public ListLayout {
    Q_OBJECT
    Q_PROPERTY(int orientation READ orientation WRITE setOrientation)
public:
    explicit StackListLayout(QObject* parent = nullptr) : ListLayout(parent) {}
    RW_STORED(int, orientation, setOrientation, 0)
};

class GridListLayout : public ListLayout {
    Q_OBJECT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)
    Q_PROPERTY(float horizontalCellSpacing READ horizontalCellSpacing WRITE setHorizontalCellSpacing)
    Q_PROPERTY(float verticalCellSpacing READ verticalCellSpacing WRITE setVerticalCellSpacing)
    Q_PROPERTY(float cellAspectRatio READ cellAspectRatio WRITE setCellAspectRatio)
public:
    explicit GridListLayout(QObject* parent = nullptr) : ListLayout(parent) {}
    RW_STORED(int, columnCount, setColumnCount, 4)
    RW_STORED(float, horizontalCellSpacing, setHorizontalCellSpacing, 0.0f)
    RW_STORED(float, verticalCellSpacing, setVerticalCellSpacing, 0.0f)
    RW_STORED(float, cellAspectRatio, setCellAspectRatio, 1.0f)
};

class FlowListLayout : public ListLayout {
    Q_OBJECT
public:
    explicit FlowListLayout(QObject* parent = nullptr) : ListLayout(parent) {}
};

class ListItemProvider : public QObject {
    Q_OBJECT
public:
    explicit ListItemProvider(QObject* parent = nullptr) : QObject(parent) {}
    virtual VisualNode* createItem(ListView* list, QString const& type) = 0;
    virtual void updateItem(ListView* list, VisualNode* listItem, QString const& type, QVariantList const& indexPath,
                            QVariant const& data) = 0;
};

class ListItemTypeMapper {
public:
    virtual ~ListItemTypeMapper() = default;
    virtual QString itemType(QVariant const& data, QVariantList const& indexPath) = 0;
};

// Rows that also derive from this hear about their selection and activation.
class ListItemListener {
public:
    virtual ~ListItemListener() = default;
    virtual void select(bool select) = 0;
    virtual void activate(bool activate) = 0;
    virtual void reset(bool selected, bool activated) = 0;
};

class Header : public Control {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle)
public:
    explicit Header(QObject* parent = nullptr) : Control(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(QString, subtitle, setSubtitle, QString())
};

class StandardListItem : public Control {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString description READ description WRITE setDescription)
public:
    explicit StandardListItem(QObject* parent = nullptr) : Control(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(QString, description, setDescription, QString())
};

}  // namespace wm::rillwork

#endif
