// What names a control to the user where it has no text of its own: a label just before it (or, for
// a toggle, just after it on its line), or so beside the wrappers that hold only it; a label being
// a label's or a header's text, or that of the label a container starts with (an item's name with
// its details under it).
#ifndef WM_RILLWORK_DETAIL_CONTROLLABELS_H
#define WM_RILLWORK_DETAIL_CONTROLLABELS_H

#include <QString>

class QObject;

namespace wm::rillwork::detail {

// The label's text; empty when nothing labels the control.
QString labelOf(QObject const* control, bool after);
// Whether the container lays its controls out on one line (a stack left to right or right to left).
bool sideways(QObject const* container);

}  // namespace wm::rillwork::detail

#endif
