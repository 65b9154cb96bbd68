#pragma once

#include <QList>

class QPainter;
class QSize;

namespace kalvero {

// What the subsystems above the core add to the main window. Each subsystem registers one object and overrides
// the services it offers; the main window calls every registered object in the order they joined.
class TFrameServices {
public:
    virtual ~TFrameServices();

    // The database chain: every dataset is closed before another database is chosen, and those marked to open
    // are opened once it is (false when that fails).
    virtual void closeDataSets() {}
    virtual bool activateDataSets() { return true; }
    // The search hot key.
    virtual void searchKey() {}
    // The print and preview commands; false when this subsystem does not serve them.
    virtual bool print() { return false; }
    virtual bool preview() { return false; }
    // Figures painted on the desktop after the calendars.
    virtual void paintDesktop(QPainter& p, const QSize& area);
    // The exchange-rate download after a database is chosen, when the user's settings ask for it.
    virtual void downloadRates() {}
};

// Joins a subsystem's services (once; joining again changes nothing) and takes them back.
void RegisterFrameServices(TFrameServices* services);
void UnregisterFrameServices(TFrameServices* services);
bool IsFrameServicesRegistered(const TFrameServices* services);
// A copy: a service may join or leave while the list is walked.
QList<TFrameServices*> FrameServices();

} // namespace kalvero
