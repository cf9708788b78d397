#include "pavui/createImageView.h"

#include "platform/rillwork/ImageView.h"

#include <QtCore/QUrl>

namespace pavui {

wm::rillwork::ImageView* createImageView(const QString& url) {
    auto* view = new wm::rillwork::ImageView;
    view->setImageSource(QUrl(url));
    return view;
}

}  // namespace pavui
