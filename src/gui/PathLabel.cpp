// Folder paths shown in one line whatever the width, so that the page's columns keep their place.
#include "gui/PathLabel.h"

#include <QDir>

namespace qel::vkpr::gui {

PathLabel::PathLabel(QWidget *parent) : QLabel(parent)
{
    // The layout gives the label what is left; the text follows the width, never the other way.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void PathLabel::setPath(const QString &path, const QString &empty)
{
    full = QDir::toNativeSeparators(path);
    placeholder = empty;
    setToolTip(full);
    setAccessibleDescription(full.isEmpty() ? placeholder : full);
    elide();
}

QSize PathLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(full.isEmpty() ? placeholder : full) + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize PathLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void PathLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void PathLabel::elide()
{
    const QString shown = full.isEmpty() ? placeholder : full;
    setText(fontMetrics().elidedText(shown, Qt::ElideMiddle, qMax(0, contentsRect().width())));
}

}
