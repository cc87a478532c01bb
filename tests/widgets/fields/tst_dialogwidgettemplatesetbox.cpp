/*
 * Builds a temporary program folder of template set files and checks which of them the box lists,
 * in which order, and how its choice, path and tool tip follow each other. initTestCase() writes
 * and signs the tree once, then makes it the process-wide program folder that each new box
 * searches. The tests read this shared tree without altering it; emptyTree() swaps the folder for
 * a moment and puts it back. Paths are compared relative to the program folder, so the
 * expectations do not depend on where the temporary folder lies.
 */
#include "core/values/settingsaccessors.h"
#include "testmain.h"
#include "throwawaysigningkeys.h"
#include "widgets/fields/dialogwidgettemplatesetbox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names the entries by their path below the program folder.
struct Entry
{
    QString name;
    QString path;
    bool operator==(const Entry& other) const { return name == other.name && path == other.path; }
};

// QCOMPARE finds this overload through the argument's namespace and uses it to print entries that
// differ. The returned buffer is on the heap and is released by QtTest.
char* toString(const Entry& entry)
{
    return QTest::toString(QStringLiteral("%1 <%2>").arg(entry.name, entry.path));
}

} // namespace

class TestDialogWidgetTemplateSetBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listedSets();
    void toolTipAndChoice();
    void exactNameOnly();
    void eachFolderOnce();
    void emptyTree();

private:
    bool writeSet(const QString& relative, const QByteArray& text, bool sign = true);
    bool linkFolder(const QString& target, const QString& relativeLink);
    QList<Entry> entries(const DialogWidgetTemplateSetBox& box) const;

    QTemporaryDir m_root;
    QString m_program;
    ThrowawaySigningKeys m_keys;
};

bool TestDialogWidgetTemplateSetBox::writeSet(const QString& relative, const QByteArray& text, bool sign)
{
    const QString path = m_program + QLatin1Char('/') + relative;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    // A short write counts as a failure too, since the number of bytes must equal the length of
    // the text.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    // Closing flushes the buffered text to disk, so that signing, which gets just the path, finds
    // the complete file.
    file.close();
    return !sign || m_keys.sign(path);
}

bool TestDialogWidgetTemplateSetBox::linkFolder(const QString& target, const QString& relativeLink)
{
    const QString link = m_program + QLatin1Char('/') + relativeLink;
    // The target is handed on as given. A relative one counts from the folder of the link: "../y"
    // placed at loop/x/toY leads to loop/y.
    return QDir().mkpath(QFileInfo(link).path()) && QFile::link(target, link);
}

QList<Entry> TestDialogWidgetTemplateSetBox::entries(const DialogWidgetTemplateSetBox& box) const
{
    QList<Entry> result;
    const QComboBox* combo = box.comboBox();
    for (int i = 0; i < combo->count(); ++i) {
        QString path = combo->itemData(i, Qt::UserRole).toString();
        // Strips the program folder and the slash after it, hence the size plus 1. A path from
        // elsewhere stays whole and would show up in the comparison.
        if (path.startsWith(m_program + QLatin1Char('/')))
            path = path.mid(m_program.size() + 1);
        result.append({combo->itemText(i), path});
    }
    return result;
}

void TestDialogWidgetTemplateSetBox::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(m_keys.isValid());
    m_program = m_root.filePath(QStringLiteral("program"));
    QVERIFY(m_keys.installPublicKey(m_program));

    // File names in mixed case: the walk orders them ignoring case.
    QVERIFY(writeSet("gamma.vo2set", "NAME: Gamma\nTOOLTIP: The gamma set\n"));
    // "second line" has no keyword of its own and belongs to the tool tip, which
    // toolTipAndChoice() expects in two lines.
    QVERIFY(writeSet("Alpha.vo2set", "NAME: Alpha\nTOOLTIP: The alpha set\nsecond line\n"));
    QVERIFY(writeSet("beta.vo2set", "NAME: Beta\nTOOLTIP: The beta set\n"));
    QVERIFY(writeSet("templates/cpp/Cpp.vo2set", "NAME: Cpp\nTOOLTIP: C++ types\n"));
    QVERIFY(writeSet("templates/deep/a/b/c/d/e/f/Deep.vo2set", "NAME: Deep\n"));
    QVERIFY(writeSet("templates/Zulu/zulu.vo2set", "NAME: Zulu\n"));
    // Left out: nameless, badly signed, unsigned where a signature is needed,
    // and an entry that is no file.
    QVERIFY(writeSet("templates/cpp/nameless.vo2set", "TOOLTIP: no name\n"));
    // Signed first and extended afterwards, so the signature no longer fits the content.
    QVERIFY(writeSet("templates/cpp/tampered.vo2set", "NAME: Tampered\n"));
    QFile tampered(m_program + QStringLiteral("/templates/cpp/tampered.vo2set"));
    QVERIFY(tampered.open(QIODevice::Append));
    tampered.write("NAME: Changed\n");
    tampered.close();
    QVERIFY(writeSet("templates/cpp/unsigned.vo2set", "NAME: Unsigned\n", false));
    QVERIFY(QDir().mkpath(m_program + QStringLiteral("/templates/folder.vo2set")));
    // A link back to the top, and two folders that link to each other.
    QVERIFY(linkFolder(m_program, QStringLiteral("templates/deep/top")));
    QVERIFY(writeSet("loop/x/X.vo2set", "NAME: X\n"));
    QVERIFY(writeSet("loop/y/Y.vo2set", "NAME: Y\n"));
    QVERIFY(linkFolder(QStringLiteral("../y"), QStringLiteral("loop/x/toY")));
    QVERIFY(linkFolder(QStringLiteral("../x"), QStringLiteral("loop/y/toX")));

    // Comes last, when the tree is complete. The boxes are made by the tests after this point.
    setProgramFolder(m_program);
}

void TestDialogWidgetTemplateSetBox::cleanupTestCase()
{
    // The temporary folder goes away together with this object, so the setting must not keep
    // pointing at it.
    setProgramFolder(QString());
}

void TestDialogWidgetTemplateSetBox::listedSets()
{
    DialogWidgetTemplateSetBox box;
    // Files come before subfolders: X.vo2set precedes toY, although "toY" would sort ahead of it.
    // Y is met through the link in loop/x, which is walked before loop/y, and is therefore listed
    // under that path and not a second time. Ignoring case puts Zulu behind cpp and deep.
    const QList<Entry> expected{
        {"Alpha", "Alpha.vo2set"},
        {"Beta", "beta.vo2set"},
        {"Gamma", "gamma.vo2set"},
        {"X", "loop/x/X.vo2set"},
        {"Y", "loop/x/toY/Y.vo2set"},
        {"Cpp", "templates/cpp/Cpp.vo2set"},
        {"Deep", "templates/deep/a/b/c/d/e/f/Deep.vo2set"},
        {"Zulu", "templates/Zulu/zulu.vo2set"},
    };
    QCOMPARE(entries(box), expected);
    QCOMPARE(box.templateSetPath(), m_program + QStringLiteral("/Alpha.vo2set"));
}

void TestDialogWidgetTemplateSetBox::toolTipAndChoice()
{
    DialogWidgetTemplateSetBox box;
    QCOMPARE(box.comboBox()->toolTip(), QStringLiteral("The alpha set\nsecond line"));
    QSignalSpy changed(&box, &DialogWidgetTemplateSetBox::sigTemplateSetChanged);
    box.comboBox()->setCurrentIndex(box.comboBox()->findText(QStringLiteral("Cpp")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toString(), m_program + QStringLiteral("/templates/cpp/Cpp.vo2set"));
    QCOMPARE(box.comboBox()->toolTip(), QStringLiteral("C++ types"));
    QCOMPARE(box.templateSetPath(), m_program + QStringLiteral("/templates/cpp/Cpp.vo2set"));
}

void TestDialogWidgetTemplateSetBox::exactNameOnly()
{
    DialogWidgetTemplateSetBox box;
    box.setTemplateSet(QStringLiteral("Beta"));
    QCOMPARE(box.comboBox()->currentText(), QStringLiteral("Beta"));
    // "zulu" and "CPP" differ from listed names in case alone, and "Tampered" was left out of the
    // list. None of them moves the choice away from Beta.
    box.setTemplateSet(QStringLiteral("zulu"));
    box.setTemplateSet(QStringLiteral("CPP"));
    box.setTemplateSet(QStringLiteral("Tampered"));
    QCOMPARE(box.comboBox()->currentText(), QStringLiteral("Beta"));
}

void TestDialogWidgetTemplateSetBox::eachFolderOnce()
{
    // The search returns candidates before name and signature are looked at: the eight listed sets
    // plus the nameless, tampered and unsigned files and the folder called folder.vo2set make 12.
    const QStringList found = DialogWidgetTemplateSetBox::findTemplateSetFiles(m_program);
    // Canonical paths resolve links, so a file reached by two routes would collapse into one
    // element here and make the two sizes differ.
    QSet<QString> canonical;
    for (const QString& path : found)
        canonical.insert(QFileInfo(path).canonicalFilePath());
    QCOMPARE(canonical.size(), found.size());
    // Every candidate, readable or not, is found once.
    QCOMPARE(found.size(), 12);
}

void TestDialogWidgetTemplateSetBox::emptyTree()
{
    QTemporaryDir empty;
    setProgramFolder(empty.path());
    DialogWidgetTemplateSetBox box;
    // Put back before the checks, because a failing QCOMPARE leaves the function at once and would
    // leave the empty folder set for whatever runs next. The box has done its search by now and
    // stays empty.
    setProgramFolder(m_program);
    QCOMPARE(box.comboBox()->count(), 0);
    QVERIFY(box.templateSetPath().isEmpty());
    QVERIFY(box.comboBox()->toolTip().isEmpty());
}

QUORVELLE_TEST_MAIN(TestDialogWidgetTemplateSetBox)
#include "tst_dialogwidgettemplatesetbox.moc"
