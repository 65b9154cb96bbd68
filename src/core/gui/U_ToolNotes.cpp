/*
 * Checks for unread notes and reminds the user of them. Check counts the notes, starts or stops
 * the main window's alarm timer and gives the first reminder; Remind then plays a sound and acts
 * on the NewNoteAction setting. The Armed flag links the two: Remind does nothing unless Check has
 * set it. Without a chosen database no reminder is given.
 */
#include "U_ToolNotes.h"

#include "FU_Dialog.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MainFrame.h"
#include "U_MyDB.h"
#include "U_Notes.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QTimer>

namespace kalvero {

namespace {
// "master" in any letter case counts as no database chosen.
bool databaseChosen() {
    const QString db = G().CurrentDB;
    return !db.isEmpty() && db.toUpper() != QLatin1String("MASTER");
}

// Re-reads the table and returns to the row with the same ID. A table being edited is left alone,
// so a background check does not disturb what the user is typing.
void requeryKeepRow(TDataSet* ds) {
    if (!ds || !ds->active() || ds->isEditing())
        return;
    const QVariant id = ds->isEmpty() ? QVariant() : ds->value(QStringLiteral("ID"));
    ds->requery();
    if (id.isValid() && !id.isNull())
        ds->locate({QStringLiteral("ID")}, {id});
}
} // namespace

TToolNotes& ToolNotes() {
    static TToolNotes notes;
    return notes;
}

TDataSet* TToolNotes::Table() const {
    return MyDB ? MyDB->DataSet(QStringLiteral("tool_Notes")) : nullptr;
}

// The count starts at 0 and is set only inside the guarded call, so a failing query reports no
// notes.
int TToolNotes::UnreadCount() {
    if (!MyDB || !databaseChosen())
        return 0;
    // The reminder is optional: a count that fails is logged and counts as none.
    int count = 0;
    RunOptional(QStringLiteral("TToolNotes.UnreadCount"),
                [&count] { count = NotesUnreadCount(MyDB->AdoConn1(), G().CurrentUser); });
    return count;
}

void TToolNotes::Check() {
    TMainFrame* frame = MainFrame();
    if (!databaseChosen() || !frame)
        return;
    if (UnreadCount() < 1) {
        Armed = false;
        frame->noteAlarmTimer()->stop();
        return;
    }
    // The open notes window shows the new notes after this re-read; the count above stands without it.
    RunOptional(QStringLiteral("TToolNotes.Check"), [this] { requeryKeepRow(Table()); });
    // A running alarm timer means the user has already been reminded, so further checks do not
    // repeat it.
    if (!frame->noteAlarmTimer()->isActive()) {
        // Has to be set before Remind, which returns at once while it is false.
        Armed = true;
        frame->noteAlarmTimer()->start();
        Remind();
    }
}

void TToolNotes::Remind() {
    if (!Armed || !databaseChosen())
        return;
    PlaySoundCode(QStringLiteral("9"));
    switch (G().NewNoteAction) {
    case 0: {
        // Counted again, because notes may have been read or added since the check.
        const int count = UnreadCount();
        LastReminder = NotesReminderText(GetMsg(QStringLiteral("MSGDLG_9")), count);
        ShowNotice(dkNotes, LastReminder);
        break;
    }
    case 1:
        if (QWidget* w = ShowMyForm(QStringLiteral("TF_tool_Notes")); w && MainFrame()) {
            // The check timer stands still while the table is re-read and the view switched, so no
            // check comes in between.
            MainFrame()->noteCheckTimer()->stop();
            RunOptional(QStringLiteral("TToolNotes.Remind"), [this] { requeryKeepRow(Table()); });
            // The window may be one without this interface; the cast then gives null and the view
            // stays as it is.
            if (auto* notes = dynamic_cast<INotesWindow*>(w))
                notes->SetView(QStringLiteral("PUBLICZNE"));
            MainFrame()->noteCheckTimer()->start();
        }
        break;
    default:
        break;
    }
    // The picture changes for every action, also when the setting shows nothing.
    if (TMainFrame* frame = MainFrame())
        frame->SetNotePicture(1);
}

} // namespace kalvero
