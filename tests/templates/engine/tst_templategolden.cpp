/*
 * Takes its cases from the folders on disk, so a new folder with a master.vo2 and an "expected"
 * folder is a new test without any change here. For each case a TemplateProcessor writes into a
 * temporary folder; then the lists of files are compared, and after them the contents, file by
 * file. matches() decides whether two texts agree and is used again on single lines to find the
 * place to report.
 */
#include "core/model/usednodecache.h"
#include "core/values/settingsaccessors.h"
#include "templates/engine/templateprocessor.h"

#include "templatesandbox.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

// Every folder of tests/data/templates is one template set: its master.vo2
// runs against the base model, DI and the fixture model, and every file it
// writes must equal the one in its "expected" folder byte for byte. In the
// expected files {{DATE}}, {{TIME}}, {{GUID}} stand for the texts that change
// from run to run.
class TestTemplateGolden : public QObject
{
    Q_OBJECT

private:
    // Paths relative to the folder, so that two trees can be compared. They are sorted because
    // QDirIterator promises no order. Hidden files count, empty folders do not.
    static QStringList filesBelow(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Turns the expected text into a regular expression in which only the placeholders are
    // patterns and all other text is escaped. "at {{TIME}};" accepts "at 07:05:09.120;" but not
    // "at 7:05:09.120;".
    static bool matches(const QByteArray& expected, const QByteArray& actual)
    {
        // Without "{{" the bytes themselves are compared. Text such as "{{x}}" takes the longer
        // way below but is matched literally.
        if (!expected.contains("{{"))
            return expected == actual;
        static const QRegularExpression placeholder(QStringLiteral("\\{\\{(DATE|TIME|GUID)\\}\\}"));
        const QString text = QString::fromUtf8(expected);
        QString pattern;
        // The end of the last placeholder handled. In "a{{TIME}}b" the match runs from 1 to 9: "a"
        // is escaped before it, and "b", from 9 on, after the loop.
        qsizetype last = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            pattern += QRegularExpression::escape(text.mid(last, match.capturedStart() - last));
            const QString name = match.captured(1);
            if (name == QLatin1String("DATE"))
                pattern += QStringLiteral("\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d");
            else if (name == QLatin1String("TIME"))
                pattern += QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d");
            else
                pattern += QStringLiteral("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
            last = match.capturedEnd();
        }
        pattern += QRegularExpression::escape(text.mid(last));
        // Anchored at both ends; otherwise additional text before or after the expected one would
        // go unnoticed.
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(QString::fromUtf8(actual)).hasMatch();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        QVERIFY(loadTemplateTestModels());
    }

    void golden_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir root(QStringLiteral(QUORVELLE_TEST_DATA "/templates"));
        const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : cases)
            QTest::newRow(qPrintable(name)) << root.filePath(name);
    }

    void golden()
    {
        QFETCH(QString, folder);
        QTemporaryDir output;
        QVERIFY(output.isValid());
        // Relative PROCESS and IMPORT names are found in the case's folder.
        setProgramFolder(folder);
        const quint16 ns = fixtureNamespace();
        // All cases run in one process with the same namespace, so what one case left in the cache
        // must not reach the next.
        resetUsedNodeCache(ns);
        TraceCapture trace;
        RegistryDataModel model;
        {
            // The block ends the processor's life before its output is read.
            TemplateProcessor processor(&model, output.path());
            processor.setVariable(QStringLiteral("NamespaceIndex"), QString::number(ns));
            processor.setVariable(QStringLiteral("NamespaceURI"), QStringLiteral("http://quorvelle.example/templates/fixture/"));
            processor.setVariable(QStringLiteral("TemplatePath"), folder);
            processor.generate(folder + QStringLiteral("/master.vo2"));
            QVERIFY2(processor.isSuccessful(), qPrintable(trace.lines().join(QLatin1Char('\n'))));
        }
        setProgramFolder(QString());
        QVERIFY2(trace.lines(0).isEmpty(), qPrintable(trace.lines(0).join(QLatin1Char('\n'))));

        const QString expectedFolder = folder + QStringLiteral("/expected");
        const QStringList expected = filesBelow(expectedFolder);
        // Comes before the contents, so an additional or absent file fails here and the loop finds
        // each name on both sides.
        QCOMPARE(filesBelow(output.path()), expected);
        for (const QString& file : expected) {
            const QByteArray want = contents(expectedFolder + QLatin1Char('/') + file);
            const QByteArray got = contents(output.filePath(file));
            if (matches(want, got))
                continue;
            // The first line that differs, for a readable report.
            const QList<QByteArray> wantLines = want.split('\n');
            const QList<QByteArray> gotLines = got.split('\n');
            // Runs to the end of the longer file; value() gives an empty line past the end of the
            // shorter one.
            for (qsizetype i = 0; i < qMax(wantLines.size(), gotLines.size()); ++i) {
                const QByteArray wanted = wantLines.value(i);
                const QByteArray line = gotLines.value(i);
                if (!matches(wanted, line)) {
                    qWarning("%s, line %d", qPrintable(file), int(i + 1));
                    QCOMPARE(QString::fromUtf8(line), QString::fromUtf8(wanted));
                }
            }
            // Reached when no single line differs, as with "a" against "a" and a line break: the
            // second has one more line, but an empty one.
            QFAIL(qPrintable(file));
        }
    }
};

QUORVELLE_TEST_MAIN(TestTemplateGolden)
#include "tst_templategolden.moc"
