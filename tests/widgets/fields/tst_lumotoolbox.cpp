/*
 * Builds tool boxes of foldable pages and checks their headers, folding, bottom stretch, current
 * page and removal. A page is reached either by position or by id, and the tests keep the two
 * apart because ids may repeat and need not follow the order. The stretch at the bottom is
 * expected exactly when no expanding page is open, whether pages were folded by clicks, by a list
 * of flags or by a list of ids. Each test creates its own box, so no state passes between them.
 */
#include "widgets/fields/lumotoolbox.h"

#include "testmain.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The content label is created without a parent, so it belongs to the caller until the settings
// are added to a box. An empty title asks the box to generate one.
LumoToolBoxPageSettings pageSettings(int id, const QString& title = QString(), bool expanding = false,
                                     int tag = 0)
{
    LumoToolBoxPageSettings settings;
    settings.setWidget(new QLabel(QStringLiteral("content %1").arg(id)));
    settings.setId(id);
    settings.setTitle(title);
    settings.setExpanding(expanding);
    settings.setTag(tag);
    return settings;
}

// Reads the header texts in page order, which is what the user sees, not the titles in the
// settings.
QStringList titles(const LumoToolBox& box)
{
    QStringList result;
    for (int i = 0; i < box.count(); ++i)
        result.append(box.page(i)->header()->text());
    return result;
}

// Turns the QVariant list into plain bools so that QCOMPARE can set it against a QList<bool>.
QList<bool> flags(const LumoToolBox& box)
{
    QList<bool> result;
    for (const QVariant& flag : box.pageVisibilities())
        result.append(flag.toBool());
    return result;
}

// A box with pages of ids 1, 2, 3; page 2 takes the free height.
void fillThree(LumoToolBox& box)
{
    // Ids run one ahead of positions: id 1 is at position 0. Tests that click use positions,
    // visiblePageIds() uses ids.
    box.addPage(pageSettings(1, QStringLiteral("One")));
    box.addPage(pageSettings(2, QStringLiteral("Two"), true));
    box.addPage(pageSettings(3, QStringLiteral("Three")));
}

} // namespace

class TestLumoToolBox : public QObject
{
    Q_OBJECT

private slots:
    void generatedTitles_data();
    void generatedTitles();
    void pagesStartOpenWithoutStretch();
    void stretchFollowsOpenPages_data();
    void stretchFollowsOpenPages();
    void visibilitiesByPosition_data();
    void visibilitiesByPosition();
    void visiblePageIds_data();
    void visiblePageIds();
    void currentIndexAndItem_data();
    void currentIndexAndItem();
    void removePageGivesContentBack();
    void setItemTextByIdOnly();
};

void TestLumoToolBox::generatedTitles_data()
{
    // The generated number is the page count after insertion, not the position: with two pages
    // present, inserting at 0, 1 or 2 gives "Page 3" each time.
    QTest::addColumn<int>("pagesBefore");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty box") << 0 << 0 << QStringLiteral("Page 1");
    QTest::newRow("two pages, at the end") << 2 << 2 << QStringLiteral("Page 3");
    QTest::newRow("two pages, at the front") << 2 << 0 << QStringLiteral("Page 3");
    QTest::newRow("two pages, in the middle") << 2 << 1 << QStringLiteral("Page 3");
}

void TestLumoToolBox::generatedTitles()
{
    QFETCH(int, pagesBefore);
    QFETCH(int, position);
    QFETCH(QString, expected);
    LumoToolBox box;
    for (int i = 0; i < pagesBefore; ++i)
        box.addPage(pageSettings(i + 1, QStringLiteral("Named %1").arg(i + 1)));
    LumoToolBoxPageSettings added = pageSettings(9, QString(), false, 42);
    // Fetched before the insertion, so that the content widget itself can be examined afterwards.
    QWidget* content = added.widget();
    box.insertPage(position, added);
    QCOMPARE(box.page(position)->header()->text(), expected);
    // Only the header gets the generated title.
    QVERIFY(content->windowTitle().isEmpty());
    QCOMPARE(box.tags().at(position), 42);
    QCOMPARE(box.count(), pagesBefore + 1);
}

void TestLumoToolBox::pagesStartOpenWithoutStretch()
{
    LumoToolBox box;
    fillThree(box);
    QCOMPARE(flags(box), (QList<bool>{true, true, true}));
    // Page 2 is open and expanding, so it takes the free height and no stretch is needed.
    QVERIFY(!box.hasBottomStretch());
    for (int i = 0; i < box.count(); ++i) {
        QVERIFY(box.page(i)->button()->isChecked());
        // isHidden() tells whether the content was folded away. isVisible() would be false for
        // every page, since the box is never shown.
        QVERIFY(!box.page(i)->content()->isHidden());
    }
    QCOMPARE(titles(box), (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
}

void TestLumoToolBox::stretchFollowsOpenPages_data()
{
    // Clicks on the fold buttons by position, then whether a stretch is there.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("stretch");
    // Pages start open and each click toggles one, so three clicks fold them all.
    QTest::newRow("all folded") << QList<int>{0, 1, 2} << true;
    QTest::newRow("only the expanding page open") << QList<int>{0, 2} << false;
    // Folding position 1 leaves two pages open, but neither expands, so the stretch must fill the
    // rest.
    QTest::newRow("only plain pages open") << QList<int>{1} << true;
    // The fourth click opens position 1 again, and the stretch that came with the third must go.
    QTest::newRow("all folded, then the expanding one opened") << QList<int>{0, 1, 2, 1} << false;
    QTest::newRow("all folded, then a plain one opened") << QList<int>{0, 1, 2, 0} << true;
    QTest::newRow("expanding folded and opened again") << QList<int>{1, 1} << false;
}

void TestLumoToolBox::stretchFollowsOpenPages()
{
    QFETCH(QList<int>, clicks);
    QFETCH(bool, stretch);
    LumoToolBox box;
    fillThree(box);
    for (int position : clicks)
        QTest::mouseClick(box.page(position)->button(), Qt::LeftButton);
    QCOMPARE(box.hasBottomStretch(), stretch);
    // Never more than one stretch.
    QVERIFY(box.layout()->count() <= box.count() + 1);
    // The hidden state of the content must agree with isExpanded() after any sequence of clicks.
    for (int i = 0; i < box.count(); ++i)
        QCOMPARE(box.page(i)->content()->isHidden(), !box.page(i)->isExpanded());
}

void TestLumoToolBox::visibilitiesByPosition_data()
{
    QTest::addColumn<QList<QVariant>>("given");
    QTest::addColumn<QList<bool>>("expected");
    QTest::addColumn<bool>("stretch");
    // Pages beyond the end of the list keep their state: one false folds position 0 and leaves the
    // other two open.
    QTest::newRow("shorter list") << QList<QVariant>{false} << QList<bool>{false, true, true} << false;
    // Flags beyond the last page are ignored.
    QTest::newRow("longer list") << QList<QVariant>{false, false, false, true, true} << QList<bool>{false, false, false}
                                 << true;
    QTest::newRow("same as now") << QList<QVariant>{true, true, true} << QList<bool>{true, true, true} << false;
    // An empty list changes nothing here, whereas an empty list of ids folds every page.
    QTest::newRow("empty list") << QList<QVariant>{} << QList<bool>{true, true, true} << false;
    QTest::newRow("expanding folded") << QList<QVariant>{true, false, true} << QList<bool>{true, false, true}
                                      << true;
}

void TestLumoToolBox::visibilitiesByPosition()
{
    QFETCH(QList<QVariant>, given);
    QFETCH(QList<bool>, expected);
    QFETCH(bool, stretch);
    LumoToolBox box;
    fillThree(box);
    // Held by pointer because QSignalSpy cannot be copied into a list; they are deleted once the
    // counts have been read.
    QList<QSignalSpy*> spies;
    for (int i = 0; i < box.count(); ++i)
        spies.append(new QSignalSpy(box.page(i), &LumoToolBoxPage::visibilityChanged));

    box.setPageVisibilities(given);

    QCOMPARE(flags(box), expected);
    for (int i = 0; i < box.count(); ++i) {
        // Setting the flags in bulk must not emit visibilityChanged, yet the button, the content
        // and the stretch must all follow.
        QCOMPARE(spies.at(i)->size(), 0);
        QCOMPARE(box.page(i)->button()->isChecked(), expected.at(i));
        QCOMPARE(box.page(i)->content()->isHidden(), !expected.at(i));
    }
    QCOMPARE(box.hasBottomStretch(), stretch);
    qDeleteAll(spies);

    // The button still works afterwards: the connection came back.
    QTest::mouseClick(box.page(0)->button(), Qt::LeftButton);
    // One click has to reverse the state just set: a page folded by the list opens, an open one
    // folds.
    QCOMPARE(box.page(0)->isExpanded(), !expected.at(0));
}

void TestLumoToolBox::visiblePageIds_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<bool>>("expected");
    QTest::addColumn<QList<int>>("readBack");
    QTest::newRow("empty folds all") << QList<int>{} << QList<bool>{false, false, false} << QList<int>{};
    // Only 3 belongs to a page, so 7 and 99 have no effect and are not read back.
    QTest::newRow("unknown ids ignored") << QList<int>{7, 3, 99} << QList<bool>{false, false, true} << QList<int>{3};
    // The ids are read back in page order, not in the order given: 3, 2, 1 becomes 1, 2, 3.
    QTest::newRow("all") << QList<int>{3, 2, 1} << QList<bool>{true, true, true} << QList<int>{1, 2, 3};
}

void TestLumoToolBox::visiblePageIds()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<bool>, expected);
    QFETCH(QList<int>, readBack);
    LumoToolBox box;
    fillThree(box);
    box.setVisiblePageIds(ids);
    QCOMPARE(flags(box), expected);
    QCOMPARE(box.visiblePageIds(), readBack);
    // Position 1 holds the only expanding page, so the stretch is simply the opposite of its
    // state.
    const bool expandingOpen = expected.at(1);
    QCOMPARE(box.hasBottomStretch(), !expandingOpen);
}

void TestLumoToolBox::currentIndexAndItem_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("denotesPage");
    QTest::newRow("first page") << 0 << true;
    QTest::newRow("last page") << 2 << true;
    // Indexes without a page are accepted and kept, not clamped or refused.
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("past the end") << 3 << false;
}

void TestLumoToolBox::currentIndexAndItem()
{
    QFETCH(int, index);
    QFETCH(bool, denotesPage);
    LumoToolBox box;
    fillThree(box);
    QSignalSpy indexSpy(&box, &LumoToolBox::currentIndexChanged);
    QSignalSpy textSpy(&box, &LumoToolBox::currentItemTextChanged);
    QSignalSpy nameSpy(&box, &LumoToolBox::currentItemNameChanged);

    box.setCurrentIndex(index);
    // The box already stands at 0 once it has pages, so index 0 is no change and sends nothing.
    // Any other index sends one signal, and repeating the call below adds none.
    QCOMPARE(indexSpy.size(), index == 0 ? 0 : 1);
    box.setCurrentIndex(index);
    QCOMPARE(indexSpy.size(), index == 0 ? 0 : 1);
    QCOMPARE(box.property("currentIndex").toInt(), index);

    const QStringList before = titles(box);
    box.setCurrentItemText(QStringLiteral("Renamed"));
    box.setCurrentItemName(QStringLiteral("renamedPage"));
    // Both signals are sent even when the index denotes no page, for instance at -1, though no
    // title changes then.
    QCOMPARE(textSpy.size(), 1);
    QCOMPARE(nameSpy.size(), 1);
    if (denotesPage) {
        QCOMPARE(box.page(index)->header()->text(), QStringLiteral("Renamed"));
        QCOMPARE(box.currentItemText(), QStringLiteral("Renamed"));
        QCOMPARE(box.currentItemName(), QStringLiteral("renamedPage"));
        // The item name is kept as the object name of the content widget.
        QCOMPARE(box.page(index)->content()->objectName(), QStringLiteral("renamedPage"));
    } else {
        QCOMPARE(titles(box), before);
        QVERIFY(box.currentItemText().isEmpty());
        QVERIFY(box.currentItemName().isEmpty());
    }
}

void TestLumoToolBox::removePageGivesContentBack()
{
    LumoToolBox box;
    box.addPage(pageSettings(1, QStringLiteral("One"), false, 10));
    // Shares id 2 with a later page, so the four pages carry the ids 1, 2, 3, 2 at positions 0 to
    // 3.
    LumoToolBoxPageSettings twice = pageSettings(2, QStringLiteral("Two a"), false, 20);
    // A QPointer turns null when its widget is deleted, which shows below whether the box
    // destroyed the content.
    QPointer<QWidget> firstContent = twice.widget();
    box.addPage(twice);
    box.addPage(pageSettings(3, QStringLiteral("Three"), false, 30));
    LumoToolBoxPageSettings again = pageSettings(2, QStringLiteral("Two b"), false, 40);
    QPointer<QWidget> secondContent = again.widget();
    box.addPage(again);
    box.setCurrentIndex(3);

    // An unknown id removes nothing.
    box.removePage(77);
    QCOMPARE(box.count(), 4);

    // Removes both pages with id 2, at positions 1 and 3, so the tags 10, 20, 30, 40 shrink to 10,
    // 30.
    box.removePage(2);
    QCOMPARE(titles(box), (QStringList{QStringLiteral("One"), QStringLiteral("Three")}));
    QCOMPARE(box.tags(), (QList<int>{10, 30}));
    QVERIFY(!firstContent.isNull());
    QVERIFY(!secondContent.isNull());
    // The content comes back without a parent, so no other widget will delete it and the caller
    // has to.
    QVERIFY(firstContent->parent() == nullptr);
    QVERIFY(secondContent->parent() == nullptr);
    // The current index is not adjusted.
    QCOMPARE(box.currentIndex(), 3);
    // Index 3 lies past the two pages that are left, so there is no text to return.
    QVERIFY(box.currentItemText().isEmpty());
    delete firstContent.data();
    delete secondContent.data();

    // A position past the end is taken as the end.
    box.insertPage(50, pageSettings(4, QStringLiteral("Four")));
    QCOMPARE(titles(box).last(), QStringLiteral("Four"));
}

void TestLumoToolBox::setItemTextByIdOnly()
{
    LumoToolBox box;
    box.addPage(pageSettings(1, QStringLiteral("One")));
    box.addPage(pageSettings(2, QStringLiteral("Two")));
    // Repeats id 1 at position 2, so that renaming by id has two pages to find.
    box.addPage(pageSettings(1, QStringLiteral("Uno")));
    box.setItemText(1, QStringLiteral("First"));
    QCOMPARE(titles(box), (QStringList{QStringLiteral("First"), QStringLiteral("Two"), QStringLiteral("First")}));
    // setItemText() also sets the window title of the content, which adding a page does not do:
    // page 2 has the header "Two" but an empty window title.
    QCOMPARE(box.page(0)->content()->windowTitle(), QStringLiteral("First"));
    QVERIFY(box.page(1)->content()->windowTitle().isEmpty());
}

QUORVELLE_TEST_MAIN(TestLumoToolBox)
#include "tst_lumotoolbox.moc"
