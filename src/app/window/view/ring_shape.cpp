/*
 * Draws the sun-track ring as a widget with no background of its own that passes mouse events
 * through.
 */
#include "app/window/view/ring_shape.h"

#include <QPainter>

namespace tovenka {

RingShape::RingShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void RingShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    // The outline is inset one pixel, half the pen, so the stroke is not clipped at the widget's
    // edges.
    painter.drawEllipse(QRectF(1, 1, width() - 2, height() - 2));
}

}  // namespace tovenka
