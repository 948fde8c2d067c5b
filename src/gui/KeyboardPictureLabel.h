// The picture of the connected keyboard; where allowed, dragging it carries "the whole keyboard".
#pragma once

#include <QLabel>
#include <QPoint>

namespace qel::vkpr::gui {

class KeyboardPictureLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardPictureLabel)

public:
    static const QString MimeType;

    explicit KeyboardPictureLabel(QWidget *parent = nullptr);
    void setDragAllowed(bool allowed) { dragAllowed = allowed; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool dragAllowed = false;
    QPoint pressedAt;
};

}
