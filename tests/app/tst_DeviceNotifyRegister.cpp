// The keyboard test on device interface names and the names built from udev events.
#include "app/DeviceNotifyRegister.h"

#include <QtTest>

using qel::vkpr::etc::DeviceNotifyRegister;

class TestDeviceNotifyRegister : public QObject
{
    Q_OBJECT

private slots:
    void keyboardTest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keyboard");
        // The rows check that the match ignores case, that both ids must match, and that the vid
        // and pid parts must be next to each other.
        QTest::newRow("keyboard") << "usb#vid_1209&pid_7d07#1-1" << true;
        QTest::newRow("upper case") << "\\\\?\\USB#VID_1209&PID_7D07#5&2A&0&3#{a5dcbf10}" << true;
        QTest::newRow("other product of the vendor") << "usb#vid_1209&pid_7d08#1-1" << false;
        QTest::newRow("other vendor") << "usb#vid_046d&pid_c52b#1-2" << false;
        QTest::newRow("ids apart") << "usb#vid_1209&x&pid_7d07" << false;
        // An empty name is never the keyboard.
        QTest::newRow("empty") << "" << false;
    }
    void keyboardTest()
    {
        QFETCH(QString, name);
        QFETCH(bool, keyboard);
        QCOMPARE(DeviceNotifyRegister::isKeyboardDevice(name), keyboard);
    }

    void interfaceNameFromUdev_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keyboard");
        // udev writes the ids in hex without leading zeros.
        QTest::newRow("keyboard") << "1209/7d07/100" << "usb#vid_1209&pid_7d07#/devices/usb1/1-1" << true;
        QTest::newRow("short ids padded") << "46d/c52b/1201" << "usb#vid_046d&pid_c52b#/devices/usb1/1-1" << false;
        QTest::newRow("no bcd") << "1209/7D07" << "usb#vid_1209&pid_7d07#/devices/usb1/1-1" << true;
        // A field that does not parse, a non-hex digit, an id wider than four digits or an empty
        // field all give an empty name, which is not the keyboard.
        QTest::newRow("malformed") << "xyz" << "" << false;
        QTest::newRow("not hex") << "12g9/7d07/1" << "" << false;
        QTest::newRow("too wide") << "11209/7d07/1" << "" << false;
        QTest::newRow("missing") << "" << "" << false;
    }
    void interfaceNameFromUdev()
    {
        QFETCH(QString, product);
        QFETCH(QString, name);
        QFETCH(bool, keyboard);
        const QString built = DeviceNotifyRegister::interfaceName(product, QStringLiteral("/devices/usb1/1-1"));
        QCOMPARE(built, name);
        QCOMPARE(DeviceNotifyRegister::isKeyboardDevice(built), keyboard);
    }

    // Unregistering an object that never registered, and doing it twice, must leave it
    // unregistered without failing.
    void unregisterTwiceIsHarmless()
    {
        DeviceNotifyRegister notices;
        notices.unregister();
        QVERIFY(!notices.isRegistered());
        notices.unregister();
    }
};

QTEST_GUILESS_MAIN(TestDeviceNotifyRegister)
#include "tst_DeviceNotifyRegister.moc"
