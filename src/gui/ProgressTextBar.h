// A progress bar whose text reads at every fill: over the filled part it is drawn in the highlight's
// text colour, over the rest in the normal text colour, each clipped to its part.
#pragma once

#include <QProgressBar>

namespace qel::vkpr::gui {

class ProgressTextBar : public QProgressBar
{
    Q_OBJECT
    Q_DISABLE_COPY(ProgressTextBar)

public:
    explicit ProgressTextBar(QWidget *parent = nullptr);

    // The filled part of the bar, in widget coordinates (empty when nothing is done yet).
    QRect filledRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect innerRect() const;
};

}
