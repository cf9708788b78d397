// Builds the drop-down option for one data-model row; subclasses know the row's record.
#ifndef PAVUI_DROPDOWNOPTIONMANAGER_H
#define PAVUI_DROPDOWNOPTIONMANAGER_H

#include <QtCore/QObject>
#include <QtCore/QVariant>

namespace wm::rillwork {
class Option;
}

namespace pavui {

class DropDownOptionManager : public QObject {
    Q_OBJECT
public:
    explicit DropDownOptionManager(QObject* parent = nullptr) : QObject(parent) {}
    // A new option without parent.
    virtual wm::rillwork::Option* createOption(const QVariant& value);
};

// Statuses: the built-in "Available" and "Busy" translated, the user's own as typed.
class StatusDropDownManager : public DropDownOptionManager {
    Q_OBJECT
public:
    using DropDownOptionManager::DropDownOptionManager;
    wm::rillwork::Option* createOption(const QVariant& value) override;
};

class CategoryDropDownManager : public DropDownOptionManager {
    Q_OBJECT
public:
    using DropDownOptionManager::DropDownOptionManager;
    wm::rillwork::Option* createOption(const QVariant& value) override;
};

}  // namespace pavui

#endif
