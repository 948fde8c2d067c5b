// Painted by hand: styles draw the whole text in one colour (switching at half fill), which leaves the
// part over the other background unreadable, and some animate the bar or hide its text.
#include "gui/ProgressTextBar.h"

#include <QPainter>

namespace qel::vkpr::gui {

ProgressTextBar::ProgressTextBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(true);
}

QRect ProgressTextBar::innerRect() const
{
    // One pixel in from every edge; paintEvent fills the whole widget with Mid first, so only this
    // one-pixel frame keeps that colour.
    return rect().adjusted(1, 1, -1, -1);
}

QRect ProgressTextBar::filledRect() const
{
    const QRect inner = innerRect();
    // Computed in 64 bits so that maximum − minimum cannot overflow int. A zero span (a busy bar
    // with minimum = maximum) or a value below minimum (as after QProgressBar::reset) gives an
    // empty rect, and then no Highlight is painted.
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0 || value() < minimum())
        return {};
    // Example: an inner width of 200, a range of 0..100 and a value of 25 give 200 × 25 / 100 = 50
    // pixels; the product is taken in 64 bits before dividing.
    const int width = int(qint64(inner.width()) * (qint64(value()) - minimum()) / span);
    QRect filled(inner.topLeft(), QSize(width, inner.height()));
    // Right-to-left layouts and inverted bars fill from the right edge, so the same width is moved
    // against the inner right side.
    if (layoutDirection() == Qt::RightToLeft || invertedAppearance())
        filled.moveRight(inner.right());
    return filled;
}

void ProgressTextBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.fillRect(rect(), pal.color(group, QPalette::Mid));
    const QRect inner = innerRect();
    p.fillRect(inner, pal.color(group, QPalette::Base));
    const QRect filled = filledRect();
    p.fillRect(filled, pal.color(group, QPalette::Highlight));

    const QString shown = isTextVisible() ? text() : QString();
    if (shown.isEmpty())
        return;
    const QRect textArea = inner.adjusted(3, 0, -3, 0);
    // Elided in the middle to fit the text area, which is three pixels narrower than the inner
    // rect on each side.
    const QString elided = fontMetrics().elidedText(shown, Qt::ElideMiddle, textArea.width());
    const auto draw = [&](const QRegion &clip, QPalette::ColorRole role) {
        p.save();
        p.setClipRegion(clip);
        p.setPen(pal.color(group, role));
        p.drawText(textArea, int(alignment() | Qt::AlignVCenter) | Qt::TextSingleLine, elided);
        p.restore();
    };
    // The same elided string at the same place is drawn twice, each time clipped to one part, so
    // the two colours meet exactly at the fill edge.
    draw(QRegion(inner).subtracted(filled), QPalette::Text);
    draw(QRegion(filled), QPalette::HighlightedText);
}

}
