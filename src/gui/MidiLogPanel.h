// The "MIDI Log" panel: every SysEx message sent to and received from the keyboard, one row each, as
// the command-line trace shows them; "Save Log…" writes the rows as text.
#pragma once

#include <QDockWidget>
#include <QTimer>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace qel::vkpr::comm {
class MidiLogCollector;
}
namespace qel::vkpr::midi {
class MidiBackend;
}

namespace qel::vkpr::gui {

class MidiLogModel;

class MidiLogPanel : public QDockWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MidiLogPanel)

public:
    // Taps the current MIDI backend from now on (ports opened later are logged) until the panel goes.
    explicit MidiLogPanel(QWidget *parent = nullptr, int capacity = 0);
    ~MidiLogPanel() override;

    MidiLogModel *model() const { return logModel; }
    // Writes one line per row; on failure the user is told and false returned.
    bool saveLog(const QString &path);

public slots:
    // Moves what the tap has kept into the rows now, instead of at the next short pause.
    void takeNewEntries();
    // "Save Log…": asks for a file, then saveLog().
    void saveLogAs();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void remember(bool shown);
    void updateCount();
    void setTexts();

    std::shared_ptr<comm::MidiLogCollector> collector;
    std::shared_ptr<midi::MidiBackend> untapped;
    std::shared_ptr<midi::MidiBackend> tappedBackend;
    MidiLogModel *logModel = nullptr;
    QTableView *view = nullptr;
    QLabel *countLabel = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *saveButton = nullptr;
    // Batches the rows: a transfer's messages arrive far faster than anyone reads them.
    QTimer takeTimer;
};

}
