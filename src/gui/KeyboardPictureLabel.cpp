// The picture of the connected keyboard.
#include "gui/KeyboardPictureLabel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace qel::vkpr::gui {

const QString KeyboardPictureLabel::MimeType = QStringLiteral("application/x-vaultkeeper-whole-keyboard");

KeyboardPictureLabel::KeyboardPictureLabel(QWidget *parent)
    : QLabel(parent)
{
}

void KeyboardPictureLabel::mousePressEvent(QMouseEvent *event)
{
    // The press position is the point that mouseMoveEvent measures the drag distance from.
    pressedAt = event->pos();
    QLabel::mousePressEvent(event);
}

void KeyboardPictureLabel::mouseMoveEvent(QMouseEvent *event)
{
    // No drag starts unless dragging is allowed, the label is enabled, the left button is held and
    // the pointer has moved at least the platform's drag distance from the press.
    if (!dragAllowed || !isEnabled() || !(event->buttons() & Qt::LeftButton)
        || (event->pos() - pressedAt).manhattanLength() < QApplication::startDragDistance()) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    auto *mime = new QMimeData;
    // The payload is empty: the format alone tells a drop target that the whole keyboard is meant.
    mime->setData(MimeType, QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    if (pixmap())
        drag->setPixmap(pixmap()->scaledToWidth(qMin(120, pixmap()->width()), Qt::SmoothTransformation));
    drag->exec(Qt::CopyAction);
}

}
