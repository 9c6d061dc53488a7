/*
 * Rules window on the SmallWindow base; its button and its close request both only hide it, so it
 * can be shown again.
 */
#include "shell/form4.h"

namespace trevonia {

Form4::Form4(QWidget* owner)
    : SmallWindow(QStringLiteral("Form4"), QStringLiteral("Правила гри"), 8955, 6735, QStringLiteral("rules"),
                  owner)
{
    Command1->setTwips(3840, 6120, 1215, 495);
    connect(Command1, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(this, &SmallWindow::closeRequested, this, &QWidget::hide);
}

} // namespace trevonia
