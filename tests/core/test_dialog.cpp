/*
 * Drives the message dialog from inside its own event loop and checks layout, focus, answers,
 * captions and the queue of waiting messages. A modal ShowDialog blocks until it is answered, so
 * the action that inspects and closes the window has to be queued on a timer beforehand, mostly
 * through the fixture's modal(). The tests share one global window, F_Dialog, and one global
 * answer hook, which is why the fixture resets both. Buttons are chosen by a bit mask, and small
 * tables link each bit to its place, widget name and result.
 */
#include "FU_Dialog.h"
#include "FU_DialogForm.h"
#include "U_Trace.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {

// Lists bit numbers from left to right as the buttons appear, so the position differs from the
// bit: Tak is bit 2 but stands first, and Zamknij is bit 1 but stands last.
const int LayoutOrder[6] = {2, 3, 0, 4, 5, 1}; // Tak, Nie, Porzuć, Powtórz, Zignoruj, Zamknij
// Indexed by bit number, not by place in the layout. Bits 0 and 1, Porzuć and Zamknij, both give
// 2, so the result alone does not tell which of them was pressed.
const int ResultOfBit[6] = {2, 2, 6, 7, 4, 5};
// Widget object names, indexed by bit number like the results above; buttonByName looks the
// buttons up with them.
const char* NameOfBit[6] = {"BitBtn3", "BitBtn6", "BitBtn1", "BitBtn2", "BitBtn4", "BitBtn5"};

class Dialog : public ::testing::Test {
protected:
    // The hook is global and answers in place of the window, so one left over from another test
    // would keep the dialog from appearing.
    void SetUp() override { SetDialogAnswerHook(nullptr); }
    // A non-modal message may still be open when a test ends. F_Dialog can also be null, if the
    // test never created the window.
    void TearDown() override {
        if (F_Dialog && F_Dialog->isVisible())
            F_Dialog->hide();
    }

    // Shows a modal message and runs `act` on the open dialog from inside its loop. A dialog that is still
    // open after five seconds is closed, so a wrong test fails instead of hanging.
    int modal(int kind, const QString& text, int buttons, int defaultButton, std::function<void(TF_Dialog*)> act,
              bool* flag = nullptr) {
        // Queued before ShowDialog is called, because that call does not return until the dialog
        // closes; the timer fires once the dialog's own loop is running.
        QTimer::singleShot(0, [act] {
            TF_Dialog* d = F_Dialog;
            if (!d || !d->isVisible()) {
                ADD_FAILURE() << "the dialog is not shown";
                return;
            }
            act(d);
        });
        // A local timer, so it is destroyed when modal() returns and cannot close a later dialog.
        // It ends the loop with -1, a value that no button gives.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog was not answered";
            if (F_Dialog)
                F_Dialog->done(-1);
        });
        guard.start(5000);
        return ShowDialog(kind, text, buttons, flag, defaultButton, QStringLiteral("NO BEEP"), true);
    }
};

// Returns null when the dialog has no button of that name.
QPushButton* buttonByName(TF_Dialog* d, const char* name) {
    return d->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

TEST_F(Dialog, EveryMaskAndDefaultCodeLaysOutFocusesAndAnswersEnter) {
    // Masks 1 to 63 are all the non-empty sets of six buttons. With seven default codes each, 441
    // dialogs are shown.
    for (int mask = 1; mask < 64; ++mask) {
        for (int code = 0; code <= 6; ++code) {
            // The expected focus: the named button when shown, else the last shown one in layout order.
            int expectedBit = -1;
            // Code 6 names no button and takes the fallback, as does a code whose button is
            // hidden. With mask 12 (Tak and Nie) and code 0, the loop runs over the layout order
            // and stops at bit 3, so Nie gets the focus.
            if (code <= 5 && (mask & (1 << code)))
                expectedBit = code;
            else
                for (int bit : LayoutOrder)
                    if (mask & (1 << bit))
                        expectedBit = bit;
            const int result = modal(dkUwaga, QStringLiteral("\r\nPytanie"), mask, code, [&](TF_Dialog* d) {
                const int shown = __builtin_popcount(unsigned(mask));
                // The width is divided evenly by integer division and each 80-pixel button is
                // centred in its share. Two buttons give a step of 211, so they stand at 105 - 40
                // = 65 and at 65 + 211 = 276.
                const int step = 422 / shown;
                int k = 0;
                for (int bit : LayoutOrder) {
                    QPushButton* b = buttonByName(d, NameOfBit[bit]);
                    EXPECT_EQ(b->isVisible(), bool(mask & (1 << bit))) << "mask " << mask << " bit " << bit;
                    if (mask & (1 << bit)) {
                        EXPECT_EQ(b->x(), step / 2 - 40 + k * step) << "mask " << mask << " bit " << bit;
                        EXPECT_EQ(b->y(), 84);
                        EXPECT_EQ(b->width(), 80);
                        // Counts only the shown buttons, so hidden ones leave no gap in the row.
                        ++k;
                    }
                }
                EXPECT_EQ(d->height(), 140);
                EXPECT_EQ(d->width(), 422);
                EXPECT_FALSE(d->dontShowBox()->isVisible());
                EXPECT_EQ(d->focusWidget(), buttonByName(d, NameOfBit[expectedBit]))
                    << "mask " << mask << " code " << code;
                // Enter goes to the focused button, so the result checked after the call also
                // confirms the focus.
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            });
            EXPECT_EQ(result, ResultOfBit[expectedBit]) << "mask " << mask << " code " << code;
        }
    }
}

TEST_F(Dialog, EveryShownButtonGivesItsResult) {
    for (int mask = 1; mask < 64; ++mask) {
        for (int bit = 0; bit < 6; ++bit) {
            // A hidden button cannot be clicked, so only bits present in the mask are tried.
            if (!(mask & (1 << bit)))
                continue;
            const int result = modal(dkBlad, QStringLiteral("x"), mask, dbLastShown, [&](TF_Dialog* d) {
                QTest::mouseClick(buttonByName(d, NameOfBit[bit]), Qt::LeftButton);
            });
            EXPECT_EQ(result, ResultOfBit[bit]) << "mask " << mask << " bit " << bit;
            EXPECT_FALSE(F_Dialog->isVisible());
        }
    }
}

TEST_F(Dialog, SpecificCasesOfTheButtonsAndEsc) {
    // Tak and Nie with code 6: each in half of the width, Nie has the focus, so Enter answers "no".
    EXPECT_EQ(modal(dkUwaga, QStringLiteral("?"), dbTak | dbNie, dbLastShown,
                    [](TF_Dialog* d) {
                        EXPECT_EQ(buttonByName(d, "BitBtn1")->x(), 65);
                        EXPECT_EQ(buttonByName(d, "BitBtn2")->x(), 276);
                        QTest::keyClick(d, Qt::Key_Return);
                    }),
              mrNo);
    // Code 2 is the bit number of Tak, not its mask value 4, so the focus moves to Tak and Enter
    // answers yes. The keypad Enter is used here and the main one above.
    EXPECT_EQ(
        modal(dkUwaga, QStringLiteral("?"), dbTak | dbNie, 2, [](TF_Dialog* d) { QTest::keyClick(d, Qt::Key_Enter); }),
        mrYes);
    // Zamknij alone, centred.
    EXPECT_EQ(modal(dkBlad, QStringLiteral("!"), dbZamknij, dbLastShown,
                    [](TF_Dialog* d) {
                        // A single button takes the whole width: 422 / 2 - 40 = 171.
                        EXPECT_EQ(buttonByName(d, "BitBtn6")->x(), 171);
                        QTest::mouseClick(buttonByName(d, "BitBtn6"), Qt::LeftButton);
                    }),
              mrCancel);
    // Esc answers cancel when Porzuć is shown, and no for Tak with Nie alone. Tak by itself still
    // gives cancel, so Esc is never taken as a yes in these cases.
    const struct {
        int mask;
        int result;
    } esc[] = {{dbPorzuc | dbTak | dbNie, mrCancel}, {dbTak | dbNie, mrNo}, {dbZamknij, mrCancel}, {dbTak, mrCancel}};
    for (const auto& e : esc)
        EXPECT_EQ(modal(dkUwaga, QStringLiteral("esc"), e.mask, dbLastShown,
                        [](TF_Dialog* d) { QTest::keyClick(d, Qt::Key_Escape); }),
                  e.result)
            << e.mask;
    // A mask without buttons still shows Zamknij, so the message can be closed.
    EXPECT_EQ(modal(dkUwaga, QStringLiteral("0"), 0, dbLastShown,
                    [](TF_Dialog* d) {
                        EXPECT_TRUE(buttonByName(d, "BitBtn6")->isVisible());
                        QTest::keyClick(d, Qt::Key_Return);
                    }),
              mrCancel);
}

TEST_F(Dialog, CaptionsAndTextByKind) {
    // Kinds 4 and 8 are expected to have an empty caption.
    const struct {
        int kind;
        const char* caption;
    } kinds[] = {{0, "UWAGA !"}, {1, "BŁĄD !"}, {2, "Informacja"},     {3, "Dziękujemy"},
                 {4, ""},        {5, "NOTES"},  {6, "Błąd lokalny !"}, {7, "Błąd z serwera !"},
                 {8, ""}};
    for (const auto& k : kinds) {
        modal(k.kind, QStringLiteral("\r\nLinia pierwsza\r\nLinia druga"), dbZamknij, dbLastShown, [&](TF_Dialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(k.caption)) << k.kind;
            // The message is passed with CR LF line ends, but the memo returns plain line feeds.
            // The leading empty line is kept.
            EXPECT_EQ(d->memo()->toPlainText(), QStringLiteral("\nLinia pierwsza\nLinia druga"));
            EXPECT_TRUE(d->memo()->isReadOnly());
            // Only closes the dialog so that modal() can return; the answer is not checked here.
            d->reject();
        });
    }
}

TEST_F(Dialog, DontShowAgainBoxWritesTheCallersFlagAtOnce) {
    bool flag = false;
    const int result = modal(
        dkUwaga, QStringLiteral("?"), dbTak | dbNie, dbLastShown,
        [&](TF_Dialog* d) {
            EXPECT_TRUE(d->dontShowBox()->isVisible());
            EXPECT_FALSE(d->dontShowBox()->isChecked());
            // The box adds 24 pixels: the height grows from 140 to 164 and the button row moves
            // from 84 to 108.
            EXPECT_EQ(d->height(), 164);
            EXPECT_EQ(buttonByName(d, "BitBtn1")->y(), 108);
            EXPECT_EQ(d->dontShowBox()->text(), QStringLiteral("nie pokazuj więcej tego okna"));
            // The click must change the caller's variable straight away, without waiting for an
            // answer, so the flag has to outlive the dialog.
            d->dontShowBox()->click();
            EXPECT_TRUE(flag) << "the flag is written while the dialog is still open";
            QTest::mouseClick(buttonByName(d, "BitBtn1"), Qt::LeftButton);
        },
        &flag);
    EXPECT_EQ(result, mrYes);
    EXPECT_TRUE(flag);
    // Shown again with the flag set: the box is ticked; clearing it clears the flag.
    modal(
        dkUwaga, QStringLiteral("?"), dbTak | dbNie, dbLastShown,
        [&](TF_Dialog* d) {
            EXPECT_TRUE(d->dontShowBox()->isChecked());
            d->dontShowBox()->click();
            // Leaving by reject does not bring the old value back; the flag stays cleared after
            // the call.
            d->reject();
        },
        &flag);
    EXPECT_FALSE(flag);
    // Without a flag the box is hidden again.
    modal(dkUwaga, QStringLiteral("?"), dbZamknij, dbLastShown, [&](TF_Dialog* d) {
        // The previous messages showed the box, so both its visibility and the extra height have
        // to be reset for a message without a flag.
        EXPECT_FALSE(d->dontShowBox()->isVisible());
        EXPECT_EQ(d->height(), 140);
        d->reject();
    });
}

TEST_F(Dialog, NonModalMessagesReturnAtOnceAndAreReplaced) {
    // A non-modal call returns 0 at once, since there is no answer yet to report.
    EXPECT_EQ(ShowDialog(dkNotes, QStringLiteral("Pierwsza"), dbZamknij, nullptr, 6, QStringLiteral("NO BEEP"), false),
              0);
    ASSERT_TRUE(F_Dialog->isVisible());
    EXPECT_FALSE(F_Dialog->isModal());
    EXPECT_EQ(
        ShowDialog(dkInformacja, QStringLiteral("Druga"), dbZamknij, nullptr, 6, QStringLiteral("NO BEEP"), false), 0);
    EXPECT_EQ(F_Dialog->memo()->toPlainText(), QStringLiteral("Druga"));
    EXPECT_EQ(F_Dialog->windowTitle(), QStringLiteral("Informacja"));
    // A modal message replaces a non-modal one too.
    EXPECT_EQ(modal(dkUwaga, QStringLiteral("Trzecia"), dbTak | dbNie, 2,
                    [](TF_Dialog* d) {
                        EXPECT_EQ(d->memo()->toPlainText(), QStringLiteral("Trzecia"));
                        QTest::keyClick(d, Qt::Key_Return);
                    }),
              mrYes);
    // Answering the modal message leaves the window hidden; the two non-modal messages it replaced
    // do not come back.
    EXPECT_FALSE(F_Dialog->isVisible());
}

// While a modal message is open, a second modal one waits and is shown when the first is answered; each
// caller gets its own answer.
TEST_F(Dialog, SecondModalMessageWaitsForTheFirst) {
    int second = -1;
    bool secondShown = false;
    // Emptied first, so that finding Drugi in the trace can only come from the call made in this
    // test.
    ClearTraceBuffer();
    // The action opens the second message from inside the first one's loop and blocks there. The
    // queued timer then runs, checks that the first text is still shown and answers it with Tak;
    // the innermost timer finds the second text and answers Nie. Each result must reach its own
    // caller although both messages use one window.
    const int first = modal(dkUwaga, QStringLiteral("Pierwszy"), dbTak | dbNie, dbLastShown, [&](TF_Dialog* d) {
        QTimer::singleShot(0, [&, d] {
            // The second caller is waiting: the first message is still the one shown.
            EXPECT_EQ(d->memo()->toPlainText(), QStringLiteral("Pierwszy"));
            EXPECT_TRUE(TraceBuffer().join(QLatin1Char('\n')).contains(QStringLiteral("Drugi")))
                << "the waiting message is traced at once";
            // Queued before the click on Tak, because it has to run after that answer, when the
            // second message should have taken over the window.
            QTimer::singleShot(0, [&, d] {
                secondShown = d->isVisible() && d->memo()->toPlainText() == QStringLiteral("Drugi");
                QTest::mouseClick(buttonByName(d, "BitBtn2"), Qt::LeftButton); // Nie
            });
            QTest::mouseClick(buttonByName(d, "BitBtn1"), Qt::LeftButton); // Tak
        });
        second = ShowDialog(dkBlad, QStringLiteral("Drugi"), dbTak | dbNie, nullptr, dbLastShown,
                            QStringLiteral("NO BEEP"), true);
    });
    EXPECT_EQ(first, mrYes);
    EXPECT_TRUE(secondShown);
    EXPECT_EQ(second, mrNo);
    EXPECT_FALSE(F_Dialog->isVisible());
}

TEST_F(Dialog, NonModalMessageDuringAModalOneIsShownAfterIt) {
    const int result = modal(dkUwaga, QStringLiteral("Modalny"), dbZamknij, dbLastShown, [](TF_Dialog* d) {
        // Called while the modal message is open, this returns 0 without waiting. The text on
        // screen stays the same and the note is counted as pending.
        EXPECT_EQ(
            ShowDialog(dkNotes, QStringLiteral("Notatka"), dbZamknij, nullptr, 6, QStringLiteral("NO BEEP"), false), 0);
        EXPECT_EQ(d->memo()->toPlainText(), QStringLiteral("Modalny"));
        EXPECT_EQ(d->pendingCount(), 1);
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrCancel);
    // The note may appear only after further events are processed, so the check repeats while
    // running the event loop instead of looking once.
    QTRY_VERIFY(F_Dialog->isVisible());
    EXPECT_EQ(F_Dialog->memo()->toPlainText(), QStringLiteral("Notatka"));
    EXPECT_EQ(F_Dialog->windowTitle(), QStringLiteral("NOTES"));
    EXPECT_EQ(F_Dialog->pendingCount(), 0);
    F_Dialog->hide();
}

TEST_F(Dialog, AnswerHookAnswersModalMessagesOnly) {
    QStringList seen;
    SetDialogAnswerHook([&](int kind, const QString& text, int buttons) {
        // Records kind, text and mask as one string. Tak with Nie is 4 + 8 = 12 and Zamknij is 2,
        // which gives the expected 0:Pytanie:12 and 5:Notka:2.
        seen << QStringLiteral("%1:%2:%3").arg(kind).arg(text).arg(buttons);
        return mrYes;
    });
    EXPECT_EQ(ShowDialog(dkUwaga, QStringLiteral("Pytanie"), dbTak | dbNie, nullptr, 6, QStringLiteral("0"), true),
              mrYes);
    // The hook sees this message too, but its mrYes is ignored: a non-modal call still returns 0.
    EXPECT_EQ(ShowDialog(dkNotes, QStringLiteral("Notka"), dbZamknij, nullptr, 6, QStringLiteral("0"), false), 0);
    EXPECT_EQ(seen, QStringList({QStringLiteral("0:Pytanie:12"), QStringLiteral("5:Notka:2")}));
    // The window may not exist at all when this test runs alone, hence the null check.
    EXPECT_TRUE(!F_Dialog || !F_Dialog->isVisible());
    SetDialogAnswerHook(nullptr);
}

// The typed helpers: each shows its kind's caption with its buttons, gives the focus to the answer asked for,
// and returns the named answer of the button pressed (Enter on the focused one, or Esc).
TEST_F(Dialog, TypedHelpersShowTheirKindAndAnswerByName) {
    // One row per helper call: what to show, what must be visible and focused, and the answers
    // expected for Enter and for Esc.
    struct Case {
        const char* name;
        std::function<ModalResult()> show;
        const char* caption;
        int mask;
        const char* focused; // the button Enter answers with
        ModalResult onEnter;
        ModalResult onEscape;
    };
    // Wraps helpers that return nothing, so they fit the same table as the asking ones. The
    // mrCancel is supplied here and does not come from the dialog.
    auto closeOnly = [](std::function<void()> f) {
        return [f] {
            f();
            return mrCancel; // a message with one button answers as Zamknij does
        };
    };
    const QString text = QStringLiteral("\r\nTreść");
    const Case cases[] = {
        {"information", closeOnly([&] { ShowInformation(text); }), "Informacja", dbZamknij, "BitBtn6", mrCancel,
         mrCancel},
        {"warning", closeOnly([&] { ShowWarning(text); }), "UWAGA !", dbZamknij, "BitBtn6", mrCancel, mrCancel},
        {"error", closeOnly([&] { ShowError(text); }), "BŁĄD !", dbZamknij, "BitBtn6", mrCancel, mrCancel},
        {"local error", closeOnly([&] { ShowMessage(dkBladLokalny, text); }), "Błąd lokalny !", dbZamknij, "BitBtn6",
         mrCancel, mrCancel},
        {"yes/no, yes first", [&] { return AskYesNo(text); }, "UWAGA !", dbTak | dbNie, "BitBtn1", mrYes, mrNo},
        {"yes/no, no first", [&] { return AskYesNo(text, mrNo); }, "UWAGA !", dbTak | dbNie, "BitBtn2", mrNo, mrNo},
        {"yes/cancel, yes first", [&] { return AskYesCancel(text); }, "UWAGA !", dbTak | dbPorzuc, "BitBtn1", mrYes,
         mrCancel},
        {"yes/cancel, cancel first", [&] { return AskYesCancel(text, mrCancel); }, "UWAGA !", dbTak | dbPorzuc,
         "BitBtn3", mrCancel, mrCancel},
    };
    for (const Case& c : cases) {
        // Each helper is shown twice, once answered with Enter and once with Esc. For a yes/no
        // question with yes first this gives mrYes and then mrNo.
        for (bool escape : {false, true}) {
            // Queued before c.show() is called below, for the same reason as in modal(): a helper
            // blocks until its dialog is closed.
            QTimer::singleShot(0, [&c, escape] {
                TF_Dialog* d = F_Dialog;
                if (!d || !d->isVisible()) {
                    ADD_FAILURE() << c.name << ": the dialog is not shown";
                    return;
                }
                EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption)) << c.name;
                EXPECT_EQ(d->memo()->toPlainText(), QStringLiteral("\nTreść")) << c.name;
                // button() takes the mask value, not the bit number, hence the shift.
                for (int bit = 0; bit < 6; ++bit)
                    EXPECT_EQ(d->button(1 << bit)->isVisible(), bool(c.mask & (1 << bit))) << c.name << " bit " << bit;
                EXPECT_EQ(d->focusWidget(), buttonByName(d, c.focused)) << c.name;
                QTest::keyClick(d->focusWidget(), escape ? Qt::Key_Escape : Qt::Key_Return);
            });
            EXPECT_EQ(c.show(), escape ? c.onEscape : c.onEnter) << c.name << (escape ? " (Esc)" : " (Enter)");
            EXPECT_FALSE(F_Dialog->isVisible()) << c.name;
        }
    }
}

// Through the test hook the helpers say which kind and buttons they ask for, and pass the hook's answer on.
TEST_F(Dialog, TypedHelpersReachTheAnswerHook) {
    // Pairs of kind and buttons in the order of the calls; the comparison at the end depends on
    // that order.
    QList<std::pair<int, int>> asked;
    SetDialogAnswerHook([&](int kind, const QString&, int buttons) {
        asked.append({kind, buttons});
        return int(mrYes);
    });
    EXPECT_EQ(AskYesNo(QStringLiteral("?")), mrYes);
    EXPECT_EQ(AskYesCancel(QStringLiteral("?")), mrYes);
    ShowError(QStringLiteral("!"));
    // A notice is reported to the hook like the modal helpers, so four calls give four entries.
    ShowNotice(dkNotes, QStringLiteral("n"));
    SetDialogAnswerHook(nullptr);
    const QList<std::pair<int, int>> expected{
        {dkUwaga, dbTak | dbNie}, {dkUwaga, dbTak | dbPorzuc}, {dkBlad, dbZamknij}, {dkNotes, dbZamknij}};
    EXPECT_EQ(asked, expected);
}
