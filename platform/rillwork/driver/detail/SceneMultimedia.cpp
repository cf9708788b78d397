// The camera's viewfinder and the QR code view: what they show, how big they are, how they are drawn.
#include "platform/rillwork/driver/detail/SceneKinds.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/multimedia/QrCode.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

using multimedia::Camera;
using multimedia::CameraUnit;
using multimedia::QrCode;
using multimedia::QrCodeView;

// ---- QR code

// Light modules the standard asks around a symbol, on each side.
constexpr int st_quietZone = 4;
// Pixels per module the view wants at most.
constexpr int st_modulePixels = 8;
constexpr int st_noSymbolSide = 96;

QrCode prv_symbol(QObject* node) {
    auto* view = static_cast<QrCodeView*>(node);
    return QrCode::encode(view->data().toUtf8(), view->errorCorrectionLevel());
}

int prv_qrWidth(SceneLayout&, QObject* node) {
    auto* view = static_cast<QrCodeView*>(node);
    if (view->data().isEmpty()) return 0;
    QrCode const symbol = prv_symbol(node);
    return symbol.isNull() ? st_noSymbolSide : (symbol.size() + 2 * st_quietZone) * st_modulePixels;
}

int prv_qrHeight(SceneLayout& layout, QObject* node, int width) {
    auto* view = static_cast<QrCodeView*>(node);
    if (view->data().isEmpty()) return 0;
    // Square, as wide as it is drawn.
    int const natural = prv_qrWidth(layout, node);
    int const at = view->preferredWidth() > 0 ? std::min(width, int(view->preferredWidth())) : std::min(width, natural);
    return std::max(at, 0);
}

// The symbol with its quiet zone, each module a whole number of pixels, so that it scans as drawn.
QImage prv_qrImage(QrCode const& symbol, int side) {
    int const modules = symbol.size() + 2 * st_quietZone;
    int const scale = std::max(1, side / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < symbol.size(); ++y)
        for (int x = 0; x < symbol.size(); ++x)
            if (symbol.dark(x, y))
                painter.fillRect((x + st_quietZone) * scale, (y + st_quietZone) * scale, scale, scale, Qt::black);
    return image;
}

void prv_qrDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* view = static_cast<QrCodeView*>(node);
    if (view->data().isEmpty()) return;
    QrCode const symbol = prv_symbol(node);
    // Data no symbol holds.
    if (symbol.isNull()) {
        layout.painter().placeholder(node, rect, QString());
        return;
    }
    int const side = std::min(rect.width(), rect.height());
    layout.painter().image(node, rect, prv_qrImage(symbol, side), ScenePainter::Fit::Natural);
}

// ---- camera

// A viewfinder is as tall as three quarters of its width, within these.
constexpr int st_viewfinderMin = 240;
constexpr int st_viewfinderMax = 540;

int prv_cameraHeight(SceneLayout&, QObject*, int width) {
    return std::clamp(width * 3 / 4, st_viewfinderMin, st_viewfinderMax);
}

QString prv_cameraState(Camera const* camera) {
    if (camera->openedUnit() == CameraUnit::None) return QStringLiteral("Camera off");
    if (!camera->isViewfinderActive()) return QStringLiteral("Starting camera…");
    return camera->openedUnit() == CameraUnit::Front ? QStringLiteral("Front camera") : QStringLiteral("Rear camera");
}

// A dark frame with the corner marks of a viewfinder, a cross at its centre while it runs, and the
// camera's state along its foot: the stand-in has no camera to show a picture of.
void prv_cameraDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* camera = static_cast<Camera*>(node);
    bool const running = camera->isViewfinderActive();
    QRect const frame = rect.adjusted(8, 8, -8, -8);
    QPainter& painter = layout.painter().painter();
    layout.painter().box(frame, QColor(0x26, 0x2a, 0x30), look::bar);
    QColor const marks = running ? QColor(Qt::white) : look::grey;
    painter.save();
    painter.setPen(QPen(marks, 6, Qt::SolidLine, Qt::SquareCap));
    int const corner = std::min(frame.width(), frame.height()) / 6;
    QRect const inner = frame.adjusted(24, 24, -24, -24);
    for (QPoint const& at : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        int const dx = at.x() == inner.left() ? corner : -corner;
        int const dy = at.y() == inner.top() ? corner : -corner;
        painter.drawLine(at, at + QPoint(dx, 0));
        painter.drawLine(at, at + QPoint(0, dy));
    }
    if (running) {
        painter.setPen(QPen(marks, 2));
        QPoint const centre = inner.center();
        painter.drawLine(centre - QPoint(20, 0), centre + QPoint(20, 0));
        painter.drawLine(centre - QPoint(0, 20), centre + QPoint(0, 20));
    }
    painter.restore();
    TextLook look = layout.body();
    look.color = marks;
    look.align = Qt::AlignCenter;
    int const line = QFontMetrics(look.font).height() + 16;
    layout.painter().text(node, QRect(inner.left(), inner.bottom() - line, inner.width(), line),
                          prv_cameraState(camera), look);
}

int prv_flexible(SceneLayout&, QObject*) { return -1; }

}  // namespace

ControlKind qrCodeViewKind() { return {&QrCodeView::staticMetaObject, prv_qrHeight, prv_qrWidth, prv_qrDraw}; }

ControlKind cameraKind() { return {&Camera::staticMetaObject, prv_cameraHeight, prv_flexible, prv_cameraDraw}; }

}  // namespace wm::rillwork::detail
