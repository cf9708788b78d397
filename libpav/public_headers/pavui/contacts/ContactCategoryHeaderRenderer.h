// The title of a category header of the contact list: the category's name, "Contacts" for the
// default category; follows changes of the default category and of the language.
#ifndef PAVUI_CONTACTCATEGORYHEADERRENDERER_H
#define PAVUI_CONTACTCATEGORYHEADERRENDERER_H

#include "pav/Category.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pav {
class ContactManager;
class GlobalsManager;
}  // namespace pav

namespace wm::rillwork {
class Header;
}

namespace pavui {

class ContactCategoryHeaderRenderer : public RowRenderer {
    Q_OBJECT
public:
    ContactCategoryHeaderRenderer(wm::rillwork::Header* header, QSharedPointer<pav::ContactManager> contacts,
                                  QSharedPointer<pav::GlobalsManager> globals);

    void setData(const QVariant& category);

private:
    void updateTitle();

    wm::rillwork::Header* m_header;
    pav::Category m_category;
    iface::ObservableMonitor* m_titleMonitor;
    QSharedPointer<pav::ContactManager> m_contactManager;
    QSharedPointer<pav::GlobalsManager> m_globalsManager;
};

}  // namespace pavui

#endif
