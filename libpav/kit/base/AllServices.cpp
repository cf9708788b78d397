#include "pavui/AllServices.h"

#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pavui/UiServices.h"

namespace pavui {

QSharedPointer<AllServices> AllServices::create() {
    QSharedPointer<AllServices> services(new AllServices);
    services->init();
    return services;
}

AllServices::~AllServices() {
    m_uiServices.reset();
    m_pavServices.reset();
}

void AllServices::init() {
    m_pavServices = pav::PAVServices::create();
    m_uiServices = UiServices::create();
}

QSharedPointer<pav::GroupManager> AllServices::groupManager() const { return m_pavServices->groupManager(); }

}  // namespace pavui
