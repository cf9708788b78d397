// A list row that remembers what the list last bound to it (type, path, data) and the
// selection and activation it was told about.
#ifndef WM_RILLWORK_TESTING_MIRRORROW_H
#define WM_RILLWORK_TESTING_MIRRORROW_H

#include "platform/rillwork/ListItems.h"

namespace wm::rillwork::testing {

class MirrorRow : public VisualNode, public ListItemListener {
    Q_OBJECT
public:
    explicit MirrorRow(QString type) : m_madeAs(std::move(type)) {}

    void bind(QString const& type, QVariantList const& path, QVariant const& data) {
        m_type = type;
        m_path = path;
        m_data = data;
        ++m_binds;
    }
    void select(bool select) override { m_selected = select; }
    void activate(bool activate) override { m_active = activate; }
    void reset(bool selected, bool activated) override {
        m_selected = selected;
        m_active = activated;
    }

    QString madeAs() const { return m_madeAs; }
    QString type() const { return m_type; }
    QVariantList path() const { return m_path; }
    QVariant data() const { return m_data; }
    int binds() const { return m_binds; }
    bool selected() const { return m_selected; }
    bool active() const { return m_active; }

private:
    QString m_madeAs;
    QString m_type;
    QVariantList m_path;
    QVariant m_data;
    int m_binds = 0;
    bool m_selected = false;
    bool m_active = false;
};

}  // namespace wm::rillwork::testing

#endif
