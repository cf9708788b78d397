#include "platform/rillwork/DataModel.h"

namespace wm::rillwork {

QString DataModel::itemType(QVariantList const& indexPath) {
    Q_UNUSED(indexPath);
    return QString();
}

}  // namespace wm::rillwork
