// The rows of the contact pickers: one HighlightingListItem per contact, with its name, status line,
// busy indicator and avatar. Each row keeps the URI it shows and asks for the avatar again only
// when that URI changes; a row without URI keeps the picture it has.
#ifndef PAVUI_CONTACTPICKERLISTITEMMANAGER_H
#define PAVUI_CONTACTPICKERLISTITEMMANAGER_H

#include "platform/rillwork/Image.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

#include <functional>

namespace pavui {

class AllServices;
class UILayoutManager;
class UIStyleManager;

class ContactPickerListItemManager : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    using AvatarOf = std::function<QSharedPointer<wm::rillwork::Image>(const QString& userUri)>;

    explicit ContactPickerListItemManager(QSharedPointer<AllServices> services);
    // The avatar lookup is a tracked read (the avatar manager's getAvatar in the product).
    ContactPickerListItemManager(QSharedPointer<UILayoutManager> layout, QSharedPointer<UIStyleManager> style,
                                 AvatarOf avatarOf);
    ~ContactPickerListItemManager() override;

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<UILayoutManager> m_layout;
    QSharedPointer<UIStyleManager> m_style;
    AvatarOf m_avatarOf;
};

}  // namespace pavui

#endif
