// Image views for the UI's own controls.
#ifndef PAVUI_CREATEIMAGEVIEW_H
#define PAVUI_CREATEIMAGEVIEW_H

#include <QtCore/QString>

namespace wm::rillwork {
class ImageView;
}

namespace pavui {

// A new view without parent showing the asset at the URL.
wm::rillwork::ImageView* createImageView(const QString& url);

}  // namespace pavui

#endif
