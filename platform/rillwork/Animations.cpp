#include "platform/rillwork/Animations.h"

#include "platform/rillwork/detail/QmlList.h"
#include "platform/rillwork/detail/Refusals.h"

#include <QEasingCurve>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace wm::rillwork {

namespace {

bool st_timed = false;

QEasingCurve prv_easing(int type) {
    return type > QEasingCurve::Linear && type < QEasingCurve::NCurveTypes ? QEasingCurve(QEasingCurve::Type(type))
                                                                           : QEasingCurve(QEasingCurve::Linear);
}

}  // namespace

AbstractAnimation::AbstractAnimation(QObject* parent) : UIObject(parent) {}

AbstractAnimation::~AbstractAnimation() = default;

void AbstractAnimation::setTimed(bool timed) { st_timed = timed; }

bool AbstractAnimation::timed() { return st_timed; }

// Its target alone: one attached to a control (attachedObjects) animates nothing unless it names it.
QString AbstractAnimation::pro_refusal(VisualNode* target) const {
    return target ? QString() : QStringLiteral("plays with no target");
}

void AbstractAnimation::play() {
    stop();
    m_playing = true;
    int const run = m_run;
    emit started();
    VisualNode* target = m_target;
    QString const refused = pro_refusal(target);
    detail::refuseUse(this, QStringLiteral("play"), refused);
    if (!refused.isEmpty()) {
        // Nothing moves; it ends as any other.
        QTimer::singleShot(0, this, [this, run] { prv_end(run); });
        return;
    }
    if (!st_timed || !pro_takesTime()) {
        pro_apply(target);
        QTimer::singleShot(0, this, [this, run] { prv_end(run); });
        return;
    }
    m_pending = std::make_unique<SceneActivity::Pending>();
    // The delay goes by on the animations' clock, as their steps do (a pause alone would go by on
    // a timer of its own).
    auto* wait = new QVariantAnimation(this);
    wait->setStartValue(0);
    wait->setEndValue(1);
    wait->setDuration(std::max(delay(), 0));
    m_waiting = wait;
    QPointer<VisualNode> const aimed = target;
    connect(wait, &QAbstractAnimation::finished, this, [this, run, aimed] {
        // A stop() or a newer play() since then owns the ending.
        if (run == m_run && m_playing) pro_run(aimed, [this, run] { prv_end(run); });
    });
    wait->start(QAbstractAnimation::DeleteWhenStopped);
}

void AbstractAnimation::pro_run(VisualNode* target, std::function<void()> done) {
    Values const values = pro_values(target);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(values.from);
    animation->setEndValue(values.to);
    animation->setDuration(std::max(duration(), 0));
    animation->setEasingCurve(prv_easing(values.easing));
    QPointer<VisualNode> const moved = target;
    connect(animation, &QVariantAnimation::valueChanged, this, [moved, set = values.set](QVariant const& value) {
        if (moved && set) set(moved, value.toFloat());
    });
    connect(animation, &QVariantAnimation::finished, this, [animation, done = std::move(done)] {
        animation->deleteLater();
        done();
    });
    m_running = animation;
    animation->start();
}

void AbstractAnimation::prv_end(int run) {
    if (!m_playing || run != m_run) return;
    m_playing = false;
    m_pending.reset();
    emit ended();
}

void AbstractAnimation::stop() {
    m_playing = false;
    ++m_run;
    // The wait goes when it stops; the run when this turn is over.
    if (m_waiting) m_waiting->stop();
    if (m_running) {
        m_running->stop();
        m_running->deleteLater();
    }
    m_pending.reset();
    pro_stopped();
}

void FadeTransition::pro_apply(VisualNode* target) {
    if (target && !std::isnan(toOpacity())) target->setOpacity(toOpacity());
}

QString FadeTransition::pro_refusal(VisualNode* target) const {
    if (std::isnan(fromOpacity()) && std::isnan(toOpacity()))
        return QStringLiteral("fades with neither fromOpacity nor toOpacity: it changes nothing");
    if (fromOpacity() == toOpacity())
        return QStringLiteral("fades from %1 to %1: it changes nothing").arg(double(toOpacity()));
    return AbstractAnimation::pro_refusal(target);
}

AbstractAnimation::Values FadeTransition::pro_values(VisualNode* target) const {
    float const stands = target ? target->opacity() : 1.0f;
    return {std::isnan(fromOpacity()) ? stands : fromOpacity(), std::isnan(toOpacity()) ? stands : toOpacity(), 0,
            [](VisualNode* node, float value) { node->setOpacity(value); }};
}

void TranslateTransition::pro_apply(VisualNode* target) {
    if (target && !std::isnan(toX())) target->setTranslationX(toX());
}

QString TranslateTransition::pro_refusal(VisualNode* target) const {
    if (std::isnan(toX())) return QStringLiteral("moves with no toX: it changes nothing");
    return AbstractAnimation::pro_refusal(target);
}

AbstractAnimation::Values TranslateTransition::pro_values(VisualNode* target) const {
    return {target ? target->translationX() : 0.0f, toX(), easingCurve(),
            [](VisualNode* node, float value) { node->setTranslationX(value); }};
}

void ParallelAnimation::add(AbstractAnimation* animation) {
    if (!animation) return;
    animation->setParent(this);
    m_children.append(animation);
}

// A group needs no target of its own: each child animates its own, or the group's.
QString ParallelAnimation::pro_refusal(VisualNode*) const {
    for (auto const& child : m_children)
        if (child) return QString();
    return QStringLiteral("plays no animation");
}

void ParallelAnimation::pro_apply(VisualNode* target) {
    for (auto& child : m_children)
        if (child) {
            if (!child->target() && target) child->setTarget(target);
            child->play();
        }
}

bool ParallelAnimation::pro_takesTime() const {
    if (delay() > 0) return true;
    for (auto const& child : m_children)
        if (child && (child->duration() > 0 || child->delay() > 0)) return true;
    return false;
}

void ParallelAnimation::pro_run(VisualNode* target, std::function<void()> done) {
    pro_stopped();
    QList<AbstractAnimation*> children;
    for (auto& child : m_children)
        if (child) children << child;
    if (children.isEmpty()) {
        done();
        return;
    }
    // Each child's end counts once, for this run only.
    m_run = new QObject(this);
    auto left = std::make_shared<int>(int(children.size()));
    for (AbstractAnimation* child : children) {
        if (!child->target() && target) child->setTarget(target);
        connect(child, &AbstractAnimation::ended, m_run, [this, left, done] {
            if (--*left > 0) return;
            m_run->deleteLater();
            done();
        });
        child->play();
    }
}

void ParallelAnimation::pro_stopped() {
    delete m_run.data();
    for (auto& child : m_children)
        if (child && child->isPlaying()) child->stop();
}

QQmlListProperty<AbstractAnimation> ParallelAnimation::animationList() {
    return detail::qmlList<ParallelAnimation, AbstractAnimation, &ParallelAnimation::add, &ParallelAnimation::count,
                           &ParallelAnimation::at>(this);
}

}  // namespace wm::rillwork
