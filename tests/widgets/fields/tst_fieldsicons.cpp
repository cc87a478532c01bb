#include "testmain.h"

#include <QPixmap>
#include <QTest>

// The icons that the fields layer registers for every widget layer above it,
// so that tables and tool boxes draw them without the window's resources.
class TestFieldsIcons : public QObject
{
    Q_OBJECT
private slots:
    void registered_data();
    void registered();
};

void TestFieldsIcons::registered_data()
{
    QTest::addColumn<QString>("path");
    for (const char* name : {"add", "delete", "up", "down", "1downarrow", "hideGroup", "showGroup"})
        QTest::newRow(name) << QStringLiteral(":/icons/%1.png").arg(QLatin1String(name));
}

void TestFieldsIcons::registered()
{
    QFETCH(QString, path);
    const QPixmap pixmap(path);
    QVERIFY2(!pixmap.isNull(), qPrintable(path));
    QVERIFY(pixmap.width() >= 16 && pixmap.width() == pixmap.height());
}

QUORVELLE_TEST_MAIN(TestFieldsIcons)
#include "tst_fieldsicons.moc"
