#include "platform/rillwork/driver/SceneWindow.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/driver/detail/ScenePainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace wm::rillwork {

SceneWindow::SceneWindow(int refreshMs) : m_refreshMs(refreshMs) {
    setTitle(QStringLiteral("pav"));
    QRect const room = screen() ? screen()->availableGeometry() : QRect();
    if (!room.isEmpty())
        m_scale = std::min(
            {1.0, qreal(room.width()) / SceneRenderer::frameWidth, qreal(room.height()) / SceneRenderer::frameHeight});
    QSize const size(qRound(SceneRenderer::frameWidth * m_scale), qRound(SceneRenderer::frameHeight * m_scale));
    setGeometry(QRect(room.topLeft(), size));
    setMinimumSize(size);
    setMaximumSize(size);
    // Shown, motions take their time.
    AbstractAnimation::setTimed(true);
    SceneActivity* const activity = SceneActivity::instance();
    for (QObject const* own : {static_cast<QObject const*>(this), static_cast<QObject const*>(&m_check),
                               static_cast<QObject const*>(&m_timer)})
        activity->ignore(own);
    activity->watchEvents();
    m_check.setSingleShot(true);
    QObject::connect(&m_check, &QTimer::timeout, [this] { prv_refresh(); });
    QObject::connect(activity, &SceneActivity::changed, &m_check, [this] { prv_changed(); });
    // A button held still is a long press.
    m_hold.setSingleShot(true);
    m_hold.setInterval(st_holdMs);
    activity->ignore(&m_hold);
    QObject::connect(&m_hold, &QTimer::timeout, [this] {
        prv_refresh();
        m_held = m_input.longPress(m_renderer, m_pressedAt);
        prv_refresh();
    });
    m_timer.setInterval(refreshMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { prv_refresh(); });
    QObject::connect(activity, &SceneActivity::pendingChanged, &m_timer, [this](bool pending) {
        if (pending)
            m_timer.start();
        else
            m_timer.stop();
    });
    if (activity->pending()) m_timer.start();
    prv_refresh();
}

SceneWindow::~SceneWindow() {
    SceneActivity* const activity = SceneActivity::instance();
    for (QObject const* own : {static_cast<QObject const*>(this), static_cast<QObject const*>(&m_check),
                               static_cast<QObject const*>(&m_timer), static_cast<QObject const*>(&m_hold)})
        activity->unignore(own);
}

void SceneWindow::prv_changed() {
    if (m_check.isActive()) return;
    qint64 const since = m_sinceCheck.isValid() ? m_sinceCheck.elapsed() : m_refreshMs;
    m_check.start(int(std::max<qint64>(0, m_refreshMs - since)));
}

void SceneWindow::prv_refresh() {
    m_check.stop();
    m_sinceCheck.start();
    QImage picture;
    {
        // What the renderer does to the controls (rows it makes, sizes it reads) changes nothing shown.
        SceneActivity::Drawing const drawing;
        SceneActivity::instance()->drawn();
        picture = m_renderer.render();
        prv_drawMenu(picture);
    }
    if (picture == m_picture) return;
    m_picture = picture;
    update();
}

void SceneWindow::prv_drawMenu(QImage& picture) const {
    auto const rows = m_input.menu();
    if (rows.isEmpty()) return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(detail::look::font(detail::look::bodyPixels));
    for (auto const& [action, rect] : rows) {
        painter.setPen(detail::look::line);
        painter.setBrush(Qt::white);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(action->isEnabled() ? detail::look::ink : detail::look::grey);
        painter.drawText(rect.adjusted(28, 0, -28, 0), Qt::AlignLeft | Qt::AlignVCenter, action->title());
    }
}

void SceneWindow::paintEvent(QPaintEvent*) {
    m_shown = m_picture;
    QPainter painter(this);
    if (m_scale == 1) {
        painter.drawImage(QPoint(0, 0), m_picture);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size()), m_picture);
}

QPoint SceneWindow::prv_scenePoint(QPointF const& position) const { return (position / m_scale).toPoint(); }

void SceneWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    prv_refresh();
    m_pressedAt = prv_scenePoint(event->localPos());
    m_input.press(m_renderer, m_pressedAt);
    m_held = false;
    m_hold.start();
    prv_refresh();
}

void SceneWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_hold.stop();
    // A click takes the keyboard, with or without a window manager.
    requestActivate();
    m_input.release();
    // Held, it was a long press, not a tap.
    if (m_held) {
        m_held = false;
        prv_refresh();
        return;
    }
    // The layout of what is there now, not of the last picture shown.
    prv_refresh();
    QPoint const at = prv_scenePoint(event->localPos());
    // Moved as far as a finger's swipe: a drag, not a tap.
    if ((at - m_pressedAt).manhattanLength() > st_dragPixels)
        m_input.drag(m_renderer, m_pressedAt, at);
    else
        m_input.tap(m_renderer, at);
    prv_refresh();
}

void SceneWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste))
        m_input.paste();
    else if (!m_input.key(event->key(), event->text()))
        m_input.scrollKey(m_renderer, event->key());
    prv_refresh();
}

void SceneWindow::wheelEvent(QWheelEvent* event) {
    int const steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    prv_refresh();
    m_input.scroll(m_renderer, prv_scenePoint(event->position()), -steps);
    prv_refresh();
}

}  // namespace wm::rillwork
