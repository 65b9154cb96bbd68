#pragma once

#include <QApplication>

namespace kalvero {

// The program's application object: an error that escapes an event handler or a slot ends in the
// application-wide handler (HandleException) instead of ending the program.
class TKalveroApplication : public QApplication {
    Q_OBJECT
public:
    TKalveroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kalvero
