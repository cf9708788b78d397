// Everything a page, handler or activity is given: the data layer's registry and the UI-side
// managers. main makes one; consumers keep shared pointers to it. UI thread only.
#ifndef PAVUI_ALLSERVICES_H
#define PAVUI_ALLSERVICES_H

#include <QtCore/QSharedPointer>

namespace pav {
class GroupManager;
class PAVServices;
}  // namespace pav

namespace pavui {

class UiServices;

class AllServices {
public:
    // The registry first, then the UI-side managers.
    static QSharedPointer<AllServices> create();
    // The UI-side managers go first, then the registry.
    virtual ~AllServices();
    AllServices(const AllServices&) = delete;
    AllServices& operator=(const AllServices&) = delete;

    QSharedPointer<pav::PAVServices> pavServices() const { return m_pavServices; }
    QSharedPointer<UiServices> uiServices() const { return m_uiServices; }
    // The registry's group manager, made on first use.
    QSharedPointer<pav::GroupManager> groupManager() const;

private:
    AllServices() = default;
    void init();

    QSharedPointer<pav::PAVServices> m_pavServices;
    QSharedPointer<UiServices> m_uiServices;
};

}  // namespace pavui

#endif
