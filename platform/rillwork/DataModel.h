// The data behind a list: a tree addressed by index paths ([] root, [i] top level, [i, j]
// children). Changes are announced by the item signals and itemsChanged.
#ifndef WM_RILLWORK_DATAMODEL_H
#define WM_RILLWORK_DATAMODEL_H

#include <QObject>
#include <QSharedPointer>
#include <QVariant>

namespace wm::rillwork {

struct DataModelChangeType {
    // Init: everything changed (no mapper). AddRemove: items came and went; the mapper says where
    // each old path went. Update: same shape, re-read every item [names ours].
    enum Type { Init = 0, AddRemove = 1, Update = 2 };
};

class DataModel : public QObject {
    Q_OBJECT
public:
    class IndexMapper {
    public:
        virtual ~IndexMapper() = default;
        // Where the item at oldIndexPath went: true and newIndexPath, or false when it is gone
        // (replacementIndex: the index that took its place). Either out may be null.
        virtual bool newIndexPath(QVariantList* newIndexPath, int* replacementIndex,
                                  QVariantList const& oldIndexPath) const = 0;
    };

    explicit DataModel(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE virtual int childCount(QVariantList const& indexPath) = 0;
    Q_INVOKABLE virtual bool hasChildren(QVariantList const& indexPath) = 0;
    // Empty unless a model says otherwise.
    Q_INVOKABLE virtual QString itemType(QVariantList const& indexPath);
    Q_INVOKABLE virtual QVariant data(QVariantList const& indexPath) = 0;

signals:
    void itemAdded(QVariantList indexPath);
    void itemUpdated(QVariantList indexPath);
    void itemRemoved(QVariantList indexPath);
    void itemsChanged(wm::rillwork::DataModelChangeType::Type eChangeType = wm::rillwork::DataModelChangeType::Init,
                      QSharedPointer<wm::rillwork::DataModel::IndexMapper> indexMapper =
                          QSharedPointer<wm::rillwork::DataModel::IndexMapper>());
};

}  // namespace wm::rillwork

Q_DECLARE_METATYPE(wm::rillwork::DataModelChangeType::Type)
Q_DECLARE_METATYPE(QSharedPointer<wm::rillwork::DataModel::IndexMapper>)

#endif
