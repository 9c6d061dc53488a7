/*
 * Shows a named picture stretched to the widget, with its place kept in twips. setTwips records
 * the twip rectangle for the getters and converts it to pixel geometry, and painting fetches the
 * picture from the shared cache at the current size.
 */
#include "ui/picture_box.h"

#include "ui/pictures.h"
#include "ui/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace trevonia {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureBox::setPicture(const QString& name)
{
    if (name == name_) return;
    name_ = name;
    update();
}

void PictureBox::setTwips(int left, int top, int width, int height)
{
    tw_ = QRect(left, top, width, height);
    // A negative width or height becomes zero, giving an empty widget that paints nothing.
    setGeometry(twips(left), twips(top), qMax(0, twips(width)), qMax(0, twips(height)));
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (name_.isEmpty() || width() <= 0 || height() <= 0) return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture(name_, size(), devicePixelRatioF()));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit clicked();
}

} // namespace trevonia
