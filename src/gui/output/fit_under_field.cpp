#include "gui/output/fit_under_field.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>

namespace pelko {

QDoubleSpinBox* makeFitUnderField()
{
    auto* fit = new QDoubleSpinBox;
    fit->setObjectName("fitUnder");
    fit->setRange(0, 100000);
    fit->setDecimals(3);
    fit->setSpecialValueText(QCoreApplication::translate("FitUnderField", "any size"));
    fit->setSuffix(QCoreApplication::translate("FitUnderField", " MB"));
    fit->setToolTip(QCoreApplication::translate(
        "FitUnderField", "The file is made as good as fits in this size; 0: any size"));
    return fit;
}

QString fitUnderLabel()
{
    return QCoreApplication::translate("FitUnderField", "&Fit under");
}

}  // namespace pelko
