// What a user could not do on a drawn screen, found from the controls drawn: a control a user
// presses, types into or reads a code from (button, image button, toggle, check box, drop-down,
// segmented control, text input, barcode view, camera viewfinder) drawn without a width or height,
// off the screen (below it only where a list or scroll view holds it) or cut away by what holds it;
// a button with neither text nor image, or one whose image can't be shown, and a tab or bar action
// whose icon can't be shown; a picture shown with neither image nor source; an action bar whose
// actions mix icons and none; a barcode view that draws no code; two controls of one screen (its
// actions and buttons, those of a list's rows aside) with the same label; a text input or
// recipients field laid out without height, or one a tap at its centre does not reach (it takes no
// typing); an input with neither hint nor label; a toggle or drop-down without a label; a sheet,
// dialog or pushed page without a way out (back, cancel, close, exit); a toast drawn past its
// time-out, or over such a control of the screen in front while it is enabled; a property the
// screen in front sets, or an animation it plays, that the stand-in refuses. One line each, naming
// the control.
#ifndef WM_RILLWORK_DETAIL_CONTROLFAULTS_H
#define WM_RILLWORK_DETAIL_CONTROLFAULTS_H

#include <QStringList>

class QObject;

namespace wm::rillwork {
class SceneRenderer;
}

namespace wm::rillwork::detail {

// Inputs lower than this cannot show a line of text.
constexpr int minimumInputHeight = 24;
// A toast's time-out runs on the loop: one shown this much longer is stuck.
constexpr int toastSlackMs = 1000;

// A control a user presses, types into or reads a code from.
bool isInteractive(QObject const* node);

// From the renderer's last render.
QStringList controlFaults(SceneRenderer const& renderer);

}  // namespace wm::rillwork::detail

#endif
