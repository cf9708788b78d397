#include "platform/rillwork/Animations.h"

#include "platform/rillwork/detail/QmlList.h"

#include <QTimer>

namespace wm::rillwork {

VisualNode* AbstractAnimation::pro_effectiveTarget() const {
    // A QML animation without target animates the node it is attached to.
    if (m_target) return m_target;
    for (QObject* up = parent(); up; up = up->parent())
        if (auto* node = qobject_cast<VisualNode*>(up)) return node;
    return nullptr;
}

void AbstractAnimation::play() {
    m_playing = true;
    int run = ++m_run;
    emit started();
    pro_apply(pro_effectiveTarget());
    QTimer::singleShot(0, this, [this, run] {
        // A stop() or a newer play() since then owns the ending.
        if (!m_playing || run != m_run) return;
        m_playing = false;
        emit ended();
    });
}

void AbstractAnimation::stop() {
    m_playing = false;
    ++m_run;
}

void FadeTransition::pro_apply(VisualNode* target) {
    if (target) target->setOpacity(toOpacity());
}

void TranslateTransition::pro_apply(VisualNode* target) {
    if (!target) return;
    target->setTranslationX(toX());
}

void ParallelAnimation::add(AbstractAnimation* animation) {
    if (!animation) return;
    animation->setParent(this);
    m_children.append(animation);
}

void ParallelAnimation::pro_apply(VisualNode* target) {
    for (auto& child : m_children)
        if (child) {
            if (!child->target() && target) child->setTarget(target);
            child->play();
        }
}

QQmlListProperty<AbstractAnimation> ParallelAnimation::animationList() {
    return detail::qmlList<ParallelAnimation, AbstractAnimation, &ParallelAnimation::add, &ParallelAnimation::count,
                           &ParallelAnimation::at>(this);
}

}  // namespace wm::rillwork
