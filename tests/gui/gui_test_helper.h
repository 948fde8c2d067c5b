// Shared set-up of the window tests: a throw-away home, quick time limits, and boxes answered by the test.
#pragma once

#include "app/Resources.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QAbstractItemView;
class QMimeData;
class QPoint;

// Points HOME and the XDG folders into a new temporary directory; create before the application.
class FreshHome
{
public:
    FreshHome();
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// Every box the dispatcher opens is recorded and answered by `answer` (default: the default button)
// instead of waiting for a person. Restores the normal behaviour when it goes.
class BoxRecorder
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        QString informativeText;
        QStringList buttonTexts;  // left to right as the box lays them out
    };
    using Answer = std::function<int(QMessageBox &box)>;

    explicit BoxRecorder(Answer answer = {});
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    void setAnswer(Answer answer) { reply = std::move(answer); }
    QList<Box> boxes;
    QStringList texts() const;

private:
    Answer reply;
};

// Delivers a drop the way a drag from another program ends on the view's viewport at `at`.
void drop(QAbstractItemView *view, QMimeData *mime, const QPoint &at);

// main() for a widget test that needs a fresh home, the offscreen platform and shrunk time limits.
#define VK_GUI_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        FreshHome home; \
        qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv); \
        qel::vkpr::etc::initResources(); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
