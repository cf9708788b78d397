// What a drawn screen leaves a reader without, found from the controls drawn: a label that holds a
// text but has no room to draw it (drawn 0 wide or high, or cut to its ellipsis alone); a list drawn
// without a row and no words on its screen that say why; a drop-down drawn with no value; a picture
// laid behind a bubble's content (a dock's first child) that is drawn smaller than that content.
// One line each, naming the control.
#ifndef WM_RILLWORK_DETAIL_CONTENTFAULTS_H
#define WM_RILLWORK_DETAIL_CONTENTFAULTS_H

#include <QStringList>

namespace wm::rillwork {
class SceneRenderer;
}

namespace wm::rillwork::detail {

// From the renderer's last render.
QStringList contentFaults(SceneRenderer const& renderer);

}  // namespace wm::rillwork::detail

#endif
