// The texts a user reads on a control tree: each label's text, in the tree's order, when the label
// and every node above it up to the root are visible.
#ifndef PAV_TESTS_SHOWNTEXTS_H
#define PAV_TESTS_SHOWNTEXTS_H

#include "platform/rillwork/Label.h"
#include "platform/rillwork/VisualNode.h"

#include <QtCore/QStringList>

namespace pav::test {

inline bool shownUpTo(const QObject* node, const QObject* root) {
    for (; node; node = node->parent()) {
        if (auto* visual = qobject_cast<const wm::rillwork::VisualNode*>(node); visual && !visual->isVisible())
            return false;
        if (node == root) return true;
    }
    return true;
}

inline QStringList shownTexts(const QObject* root) {
    QStringList texts;
    if (!root) return texts;
    for (const wm::rillwork::Label* label : root->findChildren<wm::rillwork::Label*>())
        if (!label->text().isEmpty() && shownUpTo(label, root)) texts << label->text();
    return texts;
}

}  // namespace pav::test

#endif
