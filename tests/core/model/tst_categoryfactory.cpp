/*
 * Checks how CategoryFactory, a singleton, creates, finds, orders, describes and removes
 * categories, and which signals it sends on the way. Each test asks for the instance itself, and
 * cleanup() deletes it after every test function and data row, so categories cannot leak from one
 * test into the next and a factory pointer is good only within its own test. The signal spies
 * count only what is emitted after they are made, so they have to be set up before the call they
 * watch.
 */
#include "core/model/categoryfactory.h"

#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

class TestCategoryFactory : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void createAndFind();
    void namespacesAndOrder();
    void setDescription();
    void removeCategoriesOfNamespace_data();
    void removeCategoriesOfNamespace();
    void clear();
};

void TestCategoryFactory::cleanup()
{
    // clear() has already deleted the instance by the time this runs, so deleteInstance() is also
    // called here with no factory left.
    CategoryFactory::deleteInstance();
}

void TestCategoryFactory::createAndFind()
{
    CategoryFactory* factory = CategoryFactory::instance();
    QCOMPARE(CategoryFactory::instance(), factory);
    QSignalSpy created(factory, &CategoryFactory::categoryCreated);

    const UaQualifiedName alarms("Alarms", 1);
    Category* first = factory->createCategory(alarms, "first");
    QVERIFY(first);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).value<UaQualifiedName>(), alarms);

    // Names compare by value: an equal name built afresh is refused with a null result, sends no
    // signal and leaves the first description in place.
    QVERIFY(!factory->createCategory(UaQualifiedName("Alarms", 1), "second"));
    QCOMPARE(created.count(), 1);
    QCOMPARE(factory->findCategory(alarms), first);
    QCOMPARE(first->description(), QString("first"));
    QCOMPARE(first->name(), alarms);

    // The same text in another namespace is another category.
    Category* other = factory->createCategory(UaQualifiedName("Alarms", 2), QString());
    QVERIFY(other && other != first);
    QVERIFY(!factory->findCategory(UaQualifiedName("Alarms", 3)));
}

void TestCategoryFactory::namespacesAndOrder()
{
    CategoryFactory* factory = CategoryFactory::instance();
    Category* c = factory->createCategory(UaQualifiedName("C", 1), QString());
    factory->createCategory(UaQualifiedName("B", 2), QString());
    Category* a = factory->createCategory(UaQualifiedName("A", 1), QString());
    // Creation order is kept, not alphabetical order: C was made before A and comes first.
    QCOMPARE(factory->categoriesOfNamespace(1), (QList<Category*>{c, a}));
    QVERIFY(factory->categoriesOfNamespace(5).isEmpty());
    QCOMPARE(factory->categoryNames(),
             (QList<UaQualifiedName>{UaQualifiedName("C", 1), UaQualifiedName("B", 2), UaQualifiedName("A", 1)}));
}

void TestCategoryFactory::setDescription()
{
    CategoryFactory* factory = CategoryFactory::instance();
    Category* c = factory->createCategory(UaQualifiedName("Alarms", 1), "old");
    factory->setDescription(UaQualifiedName("Alarms", 1), "new");
    // An unknown name is ignored rather than created, which the count of one name below confirms.
    factory->setDescription(UaQualifiedName("Missing", 1), "ignored");
    QCOMPARE(c->description(), QString("new"));
    QCOMPARE(factory->categoryNames().size(), 1);
}

void TestCategoryFactory::removeCategoriesOfNamespace_data()
{
    QTest::addColumn<int>("ns");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("announcements");

    // Both a1 and c1 go, yet the removal is announced once, not once per category.
    QTest::newRow("namespace 1") << 1 << QStringList{"b2", "d3"} << 1;
    QTest::newRow("namespace 3") << 3 << QStringList{"a1", "b2", "c1"} << 1;
    QTest::newRow("no category there") << 7 << QStringList{"a1", "b2", "c1", "d3"} << 0;
}

void TestCategoryFactory::removeCategoriesOfNamespace()
{
    QFETCH(int, ns);
    QFETCH(QStringList, left);
    QFETCH(int, announcements);
    CategoryFactory* factory = CategoryFactory::instance();
    // The digit in the name is also the namespace index, so "b2" lands in namespace 2 and the
    // names left over show which namespaces survived.
    for (const char* name : {"a1", "b2", "c1", "d3"})
        factory->createCategory(UaQualifiedName(name, quint16(name[1] - '0')), QString());
    QSignalSpy deleted(factory, &CategoryFactory::categoriesDeleted);
    factory->removeCategoriesOfNamespace(quint16(ns));
    QCOMPARE(deleted.count(), announcements);
    QStringList names;
    for (const UaQualifiedName& name : factory->categoryNames())
        names << name.name();
    QCOMPARE(names, left);
}

void TestCategoryFactory::clear()
{
    CategoryFactory* factory = CategoryFactory::instance();
    QSignalSpy deleted(factory, &CategoryFactory::categoriesDeleted);
    factory->clear();
    // Clearing an empty factory announces nothing.
    QCOMPARE(deleted.count(), 0);
    factory->createCategory(UaQualifiedName("A", 1), QString());
    factory->createCategory(UaQualifiedName("B", 1), QString());
    factory->clear();
    QCOMPARE(deleted.count(), 1);
    QVERIFY(factory->categoryNames().isEmpty());
    // A name can be used again after the clear.
    QVERIFY(factory->createCategory(UaQualifiedName("A", 1), QString()));

    // Deleting the factory with categories left announces their deletion.
    QSignalSpy lastDeleted(factory, &CategoryFactory::categoriesDeleted);
    // This spy was made after the earlier clear(), so it counts just the announcement for the
    // category created last.
    CategoryFactory::deleteInstance();
    QCOMPARE(lastDeleted.count(), 1);
}

QUORVELLE_TEST_MAIN(TestCategoryFactory)
#include "tst_categoryfactory.moc"
