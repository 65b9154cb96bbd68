#pragma once

#include "U_LiniaDokumentu.h"

#include <QVariant>
#include <functional>

class QComboBox;

namespace kalvero {

// The line editor's lists as a window shows them: filled from its TLiniaDokumentu with their signals held, so that a
// list bound to a field of the line writes nothing while it is filled.

// The line's packagings, each kind's ID as the item's data, with the kind `wybrane` chosen (none for a null or
// unknown one); `zIloscia` names each kind with the units one package holds.
void PokazOpakowania(QComboBox* lista, const TLiniaDokumentu& linia, const QVariant& wybrane, bool zIloscia);

// The client's own codes of the line, each code as the item's data, none chosen; an editable list keeps its text.
void PokazIndeksyKlienta(QComboBox* lista, const TLiniaDokumentu& linia,
                         const std::function<QString(const TIndeksKlientaLinii&)>& opis);

} // namespace kalvero
