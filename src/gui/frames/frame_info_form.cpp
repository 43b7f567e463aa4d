#include "gui/frames/frame_info_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/app/dialog_provider.h"

namespace pelko {

TFormProperties::TFormProperties(const FrameInfo& info, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(info.caption));
    setFixedSize(454, 352);

    auto* picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);

    auto* origin = new QGroupBox(tr("Origin"));
    auto* originForm = new QFormLayout;
    auto* path = new QLabel(QString::fromStdString(info.path));
    path->setToolTip(path->text());
    path->setWordWrap(true);
    originForm->addRow(tr("Path:"), path);
    originForm->addRow(tr("Name:"), new QLabel(QString::fromStdString(info.name)));
    originForm->addRow(tr("Frame in file:"), new QLabel(QString::fromStdString(info.frameInFile)));
    fileTest_ = new QLabel(QString::fromStdString(info.fileTest));
    fileTest_->setFrameShape(QFrame::StyledPanel);
    fileTest_->setAutoFillBackground(true);
    if (!info.fileFound) {
        QPalette p = fileTest_->palette();
        // yellow: the file has gone; the text black on it in both schemes
        p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
        p.setColor(QPalette::WindowText, Qt::black);
        fileTest_->setPalette(p);
    }
    fileTest_->setWordWrap(true);
    auto* originBox = new QVBoxLayout(origin);
    originBox->addLayout(originForm);
    originBox->addStretch();
    originBox->addWidget(fileTest_);

    auto* effects = new QGroupBox(tr("Effects"));
    auto* effectsForm = new QFormLayout(effects);
    effectsForm->addRow(tr("Flip:"), new QLabel(QString::fromStdString(info.flip)));
    effectsForm->addRow(tr("Inverse:"), new QLabel(QString::fromStdString(info.inverse)));
    effectsForm->addRow(tr("Grey:"), new QLabel(QString::fromStdString(info.grey)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* right = new QVBoxLayout;
    right->addWidget(origin);
    right->addWidget(effects);
    right->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

}  // namespace pelko
