// A folder path in one line: elided in the middle when narrow, the whole path in the tool tip.
#pragma once

#include <QLabel>

namespace qel::vkpr::gui {

class PathLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(PathLabel)

public:
    explicit PathLabel(QWidget *parent = nullptr);

    QString path() const { return full; }
    // `empty` is shown while there is no path.
    void setPath(const QString &path, const QString &empty = QString());

    // One line high whatever the shown text (it may be elided to nothing), as wide as the whole path.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString full;
    QString placeholder;
};

}
