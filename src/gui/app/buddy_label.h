#pragma once
// A label that names a field: the mnemonic in its text (the letter after
// "&") moves the focus to the field, and screen readers give the field the
// label's text as its name.

#include <QLabel>

namespace pelko {

inline QLabel* buddyLabel(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text);
    label->setBuddy(field);
    return label;
}

}  // namespace pelko
