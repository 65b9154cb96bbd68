#include "U_WinPrefs.h"

#include "U_UserPrefs.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace kalvero {

namespace {

QString prefsSection(QWidget* form, const QString& section) {
    return section + QLatin1Char('\\') + form->objectName();
}

// What is positioned: the sub-window of a work window, or the window itself.
QWidget* frameOf(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

} // namespace

void LoadFormPosition(QWidget* form, const QString& section, int defLeft, int defTop) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    const int top = prefs::ReadInt(sec, QStringLiteral("Position.Top"), defTop);
    const int left = prefs::ReadInt(sec, QStringLiteral("Position.Left"), defLeft);
    f->move(left, top);
}

void SaveFormPosition(QWidget* form, const QString& section) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    prefs::Write(sec, QStringLiteral("Position.Top"), QString::number(f->y()));
    prefs::Write(sec, QStringLiteral("Position.Left"), QString::number(f->x()));
}

void LoadFormSize(QWidget* form, const QString& section, int defWidth, int defHeight) {
    const QString sec = prefsSection(form, section);
    frameOf(form)->resize(prefs::ReadInt(sec, QStringLiteral("Width"), defWidth),
                          prefs::ReadInt(sec, QStringLiteral("Height"), defHeight));
}

void SaveFormSize(QWidget* form, const QString& section) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    prefs::Write(sec, QStringLiteral("Width"), QString::number(f->width()));
    prefs::Write(sec, QStringLiteral("Height"), QString::number(f->height()));
}

void LoadWindowState(QWidget* form, const QString& section) {
    const QString s = prefs::Read(prefsSection(form, section), QStringLiteral("WindowState"));
    QWidget* f = frameOf(form);
    if (s == QLatin1String("MIN"))
        f->showMinimized();
    else if (s == QLatin1String("NORMAL"))
        f->showNormal();
    else if (s == QLatin1String("MAX"))
        f->showMaximized();
}

void SaveWindowState(QWidget* form, const QString& section) {
    QWidget* f = frameOf(form);
    const QString s = f->isMinimized()   ? QStringLiteral("MIN")
                      : f->isMaximized() ? QStringLiteral("MAX")
                                         : QStringLiteral("NORMAL");
    prefs::Write(prefsSection(form, section), QStringLiteral("WindowState"), s);
}

QVariant LoadFieldValue(const QString& section, const QString& name) {
    const QString v = prefs::Read(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOf_") + name);
    return v.isEmpty() ? QVariant() : QVariant(v);
}

void SaveFieldValue(const QString& section, const QString& name, const QString& text) {
    prefs::Write(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOf_") + name, text);
}

QString LoadKeyValue(const QString& section, const QString& key) {
    return prefs::Read(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOfKey_") + key);
}

void SaveKeyValue(const QString& section, const QString& key, const QString& value) {
    prefs::Write(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOfKey_") + key, value);
}

} // namespace kalvero
