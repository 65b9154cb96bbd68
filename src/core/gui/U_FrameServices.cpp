#include "U_FrameServices.h"

namespace kalvero {

namespace {
QList<TFrameServices*>& registered() {
    // Never freed: services that are static objects leave it at exit in any order.
    static auto* list = new QList<TFrameServices*>;
    return *list;
}
} // namespace

TFrameServices::~TFrameServices() {
    UnregisterFrameServices(this);
}

void TFrameServices::paintDesktop(QPainter&, const QSize&) {}

void RegisterFrameServices(TFrameServices* services) {
    if (services && !registered().contains(services))
        registered().append(services);
}

void UnregisterFrameServices(TFrameServices* services) {
    registered().removeAll(services);
}

bool IsFrameServicesRegistered(const TFrameServices* services) {
    return registered().contains(services);
}

QList<TFrameServices*> FrameServices() {
    return registered();
}

} // namespace kalvero
