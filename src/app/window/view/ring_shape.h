#pragma once
// A circle outline with a red pen two pixels wide and a transparent inside: the marker that
// follows the sun track under the mouse.
#include <QWidget>

namespace tovenka {

class RingShape : public QWidget {
public:
    explicit RingShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tovenka
