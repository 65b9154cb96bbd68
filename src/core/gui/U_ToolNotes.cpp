#include "U_ToolNotes.h"

#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_Notes.h"
#include "U_Sounds.h"
#include "U_WinManager.h"

#include <QTimer>

namespace kalvero {

namespace {
bool databaseChosen() {
    const QString db = G().CurrentDB;
    return !db.isEmpty() && db.toUpper() != QLatin1String("MASTER");
}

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

int TToolNotes::UnreadCount() {
    if (!MyDB || !databaseChosen())
        return 0;
    return NotesUnreadCount(MyDB->AdoConn1(), G().CurrentUser);
}

void TToolNotes::Check() {
    if (!databaseChosen() || !F_MDI)
        return;
    if (UnreadCount() < 1) {
        Armed = false;
        F_MDI->noteAlarmTimer()->stop();
        return;
    }
    try {
        requeryKeepRow(Table());
    } catch (...) {
    }
    if (!F_MDI->noteAlarmTimer()->isActive()) {
        Armed = true;
        F_MDI->noteAlarmTimer()->start();
        Remind();
    }
}

void TToolNotes::Remind() {
    if (!Armed || !databaseChosen())
        return;
    PlaySoundCode(QStringLiteral("9"));
    switch (G().NewNoteAction) {
    case 0: {
        const int count = UnreadCount();
        LastReminder = NotesReminderText(GetMsg(QStringLiteral("MSGDLG_9")), count);
        ShowDialog(dkNotes, LastReminder, dbZamknij, nullptr, dbLastShown, QStringLiteral("NO BEEP"), false);
        break;
    }
    case 1:
        if (QWidget* w = ShowMyForm(QStringLiteral("TF_tool_Notes"))) {
            F_MDI->noteCheckTimer()->stop();
            try {
                requeryKeepRow(Table());
            } catch (...) {
            }
            if (auto* notes = dynamic_cast<INotesWindow*>(w))
                notes->SetView(QStringLiteral("PUBLICZNE"));
            F_MDI->noteCheckTimer()->start();
        }
        break;
    default:
        break;
    }
    if (F_MDI)
        F_MDI->SetNotePicture(1);
}

} // namespace kalvero
