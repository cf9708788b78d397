#include "pavui/createFromAsset.h"

#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"

namespace pavui {

wm::rillwork::Container* createFromAsset(const QString& path, QObject* parent) {
    return QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(QStringLiteral("asset:///") + path,
                                                                                 parent);
}

}  // namespace pavui
