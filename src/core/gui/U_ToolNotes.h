#pragma once

#include <QObject>

namespace kalvero {

class TDataSet;

// The notes window as the reminder sees it: it opens the window and switches its view.
class INotesWindow {
public:
    virtual ~INotesWindow() = default;
    // "PRYWATNE", "PUBLICZNE" or "PRZYSŁANE".
    virtual void SetView(const QString& view) = 0;
};

// Counts the unread notes sent to the login on the main window's note timer and reminds the user as the
// setting NewNoteAction says: a message, the notes window, or nothing.
class TToolNotes : public QObject {
    Q_OBJECT
public:
    // The shared notes table of the data module (null before the module declares it).
    TDataSet* Table() const;
    int UnreadCount();
    // The note check: arms the reminder when notes wait and disarms it when none do.
    void Check();
    void Remind();
    bool Armed = false;
    // The text of the last message reminder (for the window's tests and the trace).
    QString LastReminder;
};

TToolNotes& ToolNotes();

} // namespace kalvero
