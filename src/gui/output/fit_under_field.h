#pragma once
// "Fit under ... MB": the size budget field of the output dialogs, in MB to
// the kilobyte; 0 shows "any size".

#include <QString>

class QDoubleSpinBox;

namespace pelko {

QDoubleSpinBox* makeFitUnderField();
// Its label, "&Fit under", for a buddy or a form row.
QString fitUnderLabel();

}  // namespace pelko
