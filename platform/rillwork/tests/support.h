// What every test of the stand-in shares: the application (made once for the program), the
// asset folder it resolves "asset:///" in, and a way to let one event-loop turn pass.
#ifndef WM_RILLWORK_TESTS_SUPPORT_H
#define WM_RILLWORK_TESTS_SUPPORT_H

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

namespace wm::rillwork {
class Container;
class Control;
}  // namespace wm::rillwork

namespace wm::rillwork::tests {

// $PAV_ASSET_DIR of the test program: a temporary folder, removed at exit.
QString assetDir();
// Writes a file below assetDir() (folders made as needed); returns its path.
QString writeAsset(QString const& relativePath, QByteArray const& content);
// Delivers what was queued for the next turn (zero timers, queued calls), and no more.
void nextTurn();
// A small valid PNG.
QByteArray pngBytes(int width = 2, int height = 3);
// An animated GIF, looping, of one colour a frame (at most four), each shown delayCs hundredths of
// a second.
QByteArray gifBytes(QList<QRgb> const& frames, int delayCs, int side = 8);
// A container that stacks its controls that way (a LayoutOrientation value).
Container* stack(int orientation);
// The control's share of the room its stack leaves.
void quota(Control* control, float share);

}  // namespace wm::rillwork::tests

#endif
