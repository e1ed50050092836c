/*
 * Helpers that set a widget's font size and boldness or its text colour by changing a copy of its
 * font or palette and setting it back, and one that shrinks a label's caption until it fits a
 * given width.
 */
#include "app/window/shared/control_rows.h"

#include <QFont>
#include <QFontMetrics>

namespace tovenka {

void SetPixels(QWidget* widget, int pixels, bool boldFont) {
    QFont f = widget->font();
    f.setBold(boldFont);
    f.setPixelSize(pixels);
    widget->setFont(f);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

void FitCaption(QLabel* label, int room) {
    QFont f = label->font();
    const int characters = static_cast<int>(label->text().size());
    for (int pass = 0; pass < 4 && characters > 0; ++pass) {
        const int natural = QFontMetrics(f).horizontalAdvance(label->text());
        if (natural <= room) break;
        // Squeeze per character, rounded up: width 110, room 100 and 10 characters give (10 + 9) /
        // 10 = 1, so the first pass tightens the spacing by 1 px; a bigger squeeze, or any later
        // pass, resets the spacing and makes the font 1 px smaller, for at most four passes.
        const int squeeze = (natural - room + characters - 1) / characters;
        if (squeeze <= 3 && pass == 0) {
            f.setLetterSpacing(QFont::AbsoluteSpacing, -squeeze);
        } else {
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
            f.setPixelSize(f.pixelSize() - 1);
        }
    }
    label->setFont(f);
    label->adjustSize();
}

}  // namespace tovenka
