/*
 * Checks how template set files are parsed, read from disk and have their paths resolved, and how
 * project template files are read. The parse rows feed text line by line to a fresh reader and
 * compare one field of the filled record, turned into text by the helpers at the top. The other
 * tests work on files below one temporary folder, which initTestCase makes the program folder.
 * That folder outlives each test and row, so files left by an earlier one must be rewritten or
 * removed.
 */
#include "core/values/settingsaccessors.h"
#include "project/projecttemplatereader.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "testmain.h"
#include "throwawaysigningkeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Joins name, label, tool tip, example, type and choices in that order; an empty part leaves two
// slashes side by side. The type appears as its enum number, so renumbering the enum changes the
// expected texts.
QString describe(const TemplateVariable& variable)
{
    return QStringList{variable.name(), variable.label(), variable.toolTip(), variable.example(),
                       QString::number(int(variable.type())), variable.choices().join(QLatin1Char(','))}
        .join(QLatin1Char('/'));
}

// One field of the record as text, so that a table row names what it checks.
QString field(const TemplateSetInfo& info, const QString& name)
{
    // A name that matches no branch leaves the list empty and so gives an empty string.
    QStringList parts;
    if (name == QLatin1String("name"))
        return info.name();
    if (name == QLatin1String("toolTip"))
        return info.toolTip();
    if (name == QLatin1String("description"))
        return info.description();
    // Both versions share one text, so a row also sees when a line meant for one changes the
    // other.
    if (name == QLatin1String("version"))
        return info.version().toString() + QLatin1Char(' ') + info.sdkVersion().toString();
    if (name == QLatin1String("templateVersion"))
        return QString::number(info.templateVersion());
    if (name == QLatin1String("masterTemplate"))
        return info.masterTemplate();
    if (name == QLatin1String("templateFiles"))
        return info.templateFiles().join(QLatin1Char('|'));
    if (name == QLatin1String("variables")) {
        for (const TemplateVariable& variable : info.variables())
            parts.append(describe(variable));
        // The marker is added even without variables, which shows in which of the two lists a
        // variable landed.
        parts.append(QStringLiteral("project:"));
        for (const TemplateVariable& variable : info.projectVariables())
            parts.append(describe(variable));
    } else if (name == QLatin1String("standardModels")) {
        const QList<QMap<QString, QString>> options = info.standardModelOptions();
        const QStringList models = info.standardModels();
        for (int i = 0; i < qMax(models.size(), options.size()); ++i) {
            QStringList pairs;
            // QMap iterates by key, so the pairs come out sorted whatever their order in the line.
            for (auto it = options.value(i).cbegin(); it != options.value(i).cend(); ++it)
                pairs.append(it.key() + QLatin1Char('=') + it.value());
            parts.append(models.value(i, QStringLiteral("<none>")) + QLatin1Char('[') + pairs.join(QLatin1Char(','))
                         + QLatin1Char(']'));
        }
    } else if (name == QLatin1String("postBuildSteps")) {
        for (const PostBuildStep& step : info.postBuildSteps())
            parts.append(QString::number(int(step.kind)) + QLatin1Char(':') + step.arguments.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char('|'));
}

// Creates missing folders and replaces an existing file. The bytes are written without text
// translation, so "\r\n" reaches the reader as given. A folder that can't be made shows as a
// failed open.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test pairs each slot with the "_data" slot of the same name, which supplies its rows.
class TestTemplateSetReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here keeps Qt Test from running the test functions, so they need not check the
        // folder again.
        QVERIFY(m_program.isValid());
        setProgramFolder(m_program.path());
    }
    void cleanupTestCase() { setProgramFolder(QString()); }

    void parseLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        QTest::newRow("separator taken") << "NAME = Pumps" << "name" << "Pumps";
        QTest::newRow("any separator") << "NAME:Pumps" << "name" << "Pumps";
        // Blanks after the keyword are skipped, then one character is taken as the separator
        // whatever it is: here the "P".
        QTest::newRow("no separator loses a letter") << "NAME Pumps" << "name" << "umps";
        QTest::newRow("last NAME wins") << "NAME = A\nNAME = B" << "name" << "B";
        QTest::newRow("plain line replaces the name") << "NAME = A\n  Pumps set  " << "name" << "Pumps set";
        // A keyword needs no word end: NAME matches, "S" goes as the separator and "PACE = x"
        // remains.
        QTest::newRow("word beginning with a keyword") << "NAMESPACE = x" << "name" << "PACE = x";
        QTest::newRow("comment") << "NAME = A\n# NAME = B" << "name" << "A";
        // Plain lines are trimmed and appended with a line break, and the blank line adds nothing;
        // after NAME a plain line replaces instead.
        QTest::newRow("tool tip lines") << "TOOLTIP = a\nb\n\n  c" << "toolTip" << "a\nb\nc";
        QTest::newRow("description lines") << "DESCRIPTION = one\ntwo" << "description" << "one\ntwo";
        // A version takes no further lines, so 4.5.6 is ignored. The two-part 1.6 leaves the SDK
        // version at 0.0.0.
        QTest::newRow("plain line after a version") << "VERSIONNUMBER = 1.2.3\n4.5.6\nSDKVERSIONNUMBER = 1.6"
                                                     << "version" << "1.2.3 0.0.0";
        // Text that is no number leaves the earlier 3 in place.
        QTest::newRow("template version kept") << "TEMPLATEVERSIONNUMBER = 3\nTEMPLATEVERSIONNUMBER = x"
                                               << "templateVersion" << "3";
        QTest::newRow("plain line after master template") << "MASTERTEMPLATE = main.tpl\nother.tpl"
                                                          << "masterTemplate" << "main.tpl";
        // A keyword with nothing behind it still adds an entry, hence the bar at the end.
        QTest::newRow("template files, empty included") << "TEMPLATEFILES = a.tpl\nb.tpl\nTEMPLATEFILES ="
                                                        << "templateFiles" << "a.tpl|b.tpl|";
        // The fields are name, tool tip, example, type and label; the sixth is ignored.
        QTest::newRow("five fields") << "VARIABLES = [ Prefix | The prefix | Pmp | String | Prefix label | more ]"
                                     << "variables" << "Prefix/Prefix label/The prefix/Pmp/0/|project:";
        QTest::newRow("four fields: the name labels")
            << "VARIABLES = [Flag|tip|e.g.|Bool]" << "variables" << "Flag/Flag/tip/e.g./1/|project:";
        // The choices follow the type word within the same field, and a run of blanks counts as
        // one separator.
        QTest::newRow("radio with runs of blanks")
            << "VARIABLES = [Mode|t||Radio   One  Two     Three |Mode]\n[Alone|||Radio]"
            << "variables" << "Mode/Mode/t//2/One,Two,Three|Alone/Alone///2/|project:";
        // The unknown type Float falls back to 0, the number String has above.
        QTest::newRow("small number and unknown type")
            << "VARIABLES = [Count|||UInt8 0-127]\n[Other|||Float]" << "variables"
            << "Count/Count///3/|Other/Other///0/|project:";
        // In the file this reads A\|B: the escaped bar does not split the field, and the backslash
        // stays in the name.
        QTest::newRow("escaped bar stays") << "VARIABLES = [A\\|B|tip]" << "variables" << "A\\|B/A\\|B/tip//0/|project:";
        QTest::newRow("bar at the start") << "VARIABLES = [|tip]" << "variables" << "//tip//0/|project:";
        // Only the line without brackets is lost. The keyword stays in force, so the next line is
        // still read as a variable.
        QTest::newRow("no brackets, dropped") << "VARIABLES = Prefix|tip\n[Kept]" << "variables"
                                              << "Kept/Kept///0/|project:";
        QTest::newRow("project variables") << "PROJECTVARIABLES = [Target|where]\nVARIABLES = [V]" << "variables"
                                           << "V/V///0/|project:|Target/Target/where//0/";
        // A repeated key keeps its last value (Y=3) and "bad", having no equals sign, is dropped.
        // A model whose bracket is missing or never closed gets an empty map, so models and maps
        // keep the same positions.
        QTest::newRow("option maps aligned")
            << "STANDARDMODELS = ($MODELS)/a.ua\n b.ua [ X = 1 | Y=2|Y=3|bad ]\nc.ua [broken\nd.ua []"
            << "standardModels" << "($MODELS)/a.ua[]|b.ua[X=1,Y=3]|c.ua[]|d.ua[]";
        // One model with an empty name prints "[]"; no model at all would print an empty string.
        QTest::newRow("empty standard model") << "STANDARDMODELS =" << "standardModels" << "[]";
        QTest::newRow("steps") << "POSTBUILDSTEPS = CopyFromSdk a  b\nMakeDir out\nFancyStep x" << "postBuildSteps"
                               << "4:a,b|8:out|13:x";
        QTest::newRow("empty steps line") << "POSTBUILDSTEPS =" << "postBuildSteps" << "13:";
        // The names are listed in the order of their numbers, 0 to 12. The last line, in lower
        // case, gets 13 like an unknown step, so matching depends on case.
        QTest::newRow("every step name")
            << "POSTBUILDSTEPS = ExportXmlToCodeGenerationTarget\nExportXml\nExportXmlToTarget\n"
               "ProcessBuiltInExecutable\nCopyFromSdk\nForceCopyFromSdk\nCopyFromSetting\nProcessSdkExecutable\n"
               "MakeDir\nProcessSystemExecutable\nCopyFromQuorvelle\nInitVariable\nSetVariable\nmakedir"
            << "postBuildSteps" << "0:|1:|2:|3:|4:|5:|6:|7:|8:|9:|10:|11:|12:|13:";
        QTest::newRow("line before any keyword") << "Pumps\nNAME = A" << "name" << "A";
    }

    void parseLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        TemplateSetInfo info;
        TemplateSetReader reader;
        // One reader takes all lines of a row, because a plain line belongs to the keyword of an
        // earlier line.
        for (const QString& line : text.split(QLatin1Char('\n')))
            reader.parseLine(line, &info);
        // The fetched variable hides the helper function of the same name, so the call needs the
        // "::".
        QCOMPARE(::field(info, field), expected);
    }

    void exportsXmlToTarget()
    {
        TemplateSetInfo info;
        TemplateSetReader reader;
        reader.parseLine(QStringLiteral("POSTBUILDSTEPS = ExportXml a"), &info);
        QVERIFY(!info.exportsXmlToTarget());
        // This line has no keyword: it continues POSTBUILDSTEPS only because the same reader is
        // used.
        reader.parseLine(QStringLiteral("ExportXmlToCodeGenerationTarget"), &info);
        QVERIFY(info.exportsXmlToTarget());
    }

    // Sets below the program's templates folder must carry a signature that matches. A set
    // elsewhere may lack one, but one that is present must match.
    void read_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<bool>("readable");
        QTest::newRow("signed shipped set") << "templates/cpp/cpp.vo2set" << true << false << true;
        QTest::newRow("shipped set tampered") << "templates/cpp/cpp.vo2set" << true << true << false;
        QTest::newRow("shipped set unsigned") << "templates/cpp/cpp.vo2set" << false << false << false;
        QTest::newRow("user's plain set") << "own/own.vo2set" << false << false << true;
        QTest::newRow("user's signed set tampered") << "own/own.vo2set" << true << true << false;
    }

    void read()
    {
        QFETCH(QString, relative);
        QFETCH(bool, sign);
        QFETCH(bool, tamper);
        QFETCH(bool, readable);
        const ThrowawaySigningKeys keys;
        QVERIFY(keys.isValid());
        QVERIFY(keys.installPublicKey(m_program.path()));
        const QString path = m_program.filePath(relative);
        // The first line ends in "\r\n" and the second in "\n"; the name compared below must not
        // keep the "\r".
        QVERIFY(writeFile(path, "NAME = C++ types\r\nTEMPLATEVERSIONNUMBER = 3\n"));
        // Rows share paths, so the signature of an earlier row may still lie here. The result is
        // ignored because there may be none to remove.
        QFile::remove(path + QStringLiteral(".sig"));
        if (sign)
            QVERIFY(keys.sign(path));
        // Must come after signing, so that the signature belongs to the earlier bytes.
        if (tamper)
            QVERIFY(writeFile(path, "NAME = Other types\nTEMPLATEVERSIONNUMBER = 3\n"));

        TemplateSetReader reader;
        const std::unique_ptr<TemplateSetInfo> info(reader.read(path));
        // A set that should be readable but gives null fails here, so the return below is reached
        // only by rows that expect a refusal.
        QCOMPARE(bool(info), readable);
        if (!info)
            return;
        QCOMPARE(info->filePath(), path);
        QCOMPARE(info->name(), QStringLiteral("C++ types"));
        QCOMPARE(info->templateVersion(), 3);
    }

    void readRefuses()
    {
        TemplateSetReader reader;
        QVERIFY(!reader.read(QString()));
        QVERIFY(!reader.read(m_program.filePath(QStringLiteral("own/missing.vo2set"))));
        const QString empty = m_program.filePath(QStringLiteral("own/empty.vo2set"));
        QVERIFY(writeFile(empty, QByteArray()));
        // An empty file is not refused: it gives a record with its path set and no name.
        const std::unique_ptr<TemplateSetInfo> info(reader.read(empty));
        QVERIFY(info);
        QCOMPARE(info->filePath(), empty);
        QVERIFY(info->name().isEmpty());
    }

    void resolveTemplatePath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Expected paths are built from the cleaned form, since resolved paths are compared as
        // plain text.
        const QString program = QDir::cleanPath(m_program.path());
        QTest::newRow("absolute") << "/sets/cpp/cpp.vo2set" << "/data/x.ua" << "/data/x.ua";
        QTest::newRow("models") << "/sets/cpp.vo2set" << "($MODELS)/sub/../Opc.Ua.Di.NodeSet2.xml"
                                << program + QStringLiteral("/models/Opc.Ua.Di.NodeSet2.xml");
        QTest::newRow("templates") << "/sets/cpp.vo2set" << "($TEMPLATES)/cpp/master.tpl"
                                   << program + QStringLiteral("/templates/cpp/master.tpl");
        // The base is the set's file, not its folder, so "cpp.vo2set" is dropped before the path
        // is joined.
        QTest::newRow("beside the set") << "/sets/cpp/cpp.vo2set" << "master.tpl" << "/sets/cpp/master.tpl";
        QTest::newRow("one up") << "/sets/cpp/cpp.vo2set" << "../models/x.ua" << "/sets/models/x.ua";
        QTest::newRow("dot") << "/sets/cpp/cpp.vo2set" << "./x/./y.tpl" << "/sets/cpp/x/y.tpl";
        // The base folder is "sets": the first ".." removes it and the other two remain, as a
        // relative path has no root to stop at.
        QTest::newRow("surplus ups stay") << "sets/cpp.vo2set" << "../../../x.ua" << "../../x.ua";
        // The first ".." removes "sets"; the second finds only the root and is dropped.
        QTest::newRow("ups stop at the root") << "/sets/cpp.vo2set" << "../../x.ua" << "/x.ua";
    }

    void resolveTemplatePath()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // A configuration file that moves the template root does not move
        // "($TEMPLATES)/" of a template set.
        const QString config = m_program.filePath(QStringLiteral("config/template_config.ini"));
        QVERIFY(writeFile(config, "[TemplateSet]\nDefaultPath=/elsewhere/templates\n"));
        // Proves that the configuration is in effect; otherwise the next check would say nothing
        // about a moved root.
        QCOMPARE(templateConfigPath(), QStringLiteral("/elsewhere/templates"));
        QCOMPARE(::resolveTemplatePath(base, path), expected);
        // The program folder is shared with later tests, which should not see the moved root.
        QFile::remove(config);
    }

    void projectTemplate()
    {
        const QString path = m_program.filePath(QStringLiteral("projects/pumps/pumps.txt"));
        const QByteArray longName(600, 'a');
        // A backslash at the end of a line continues the value. Within a continued value, blank
        // lines and comments are skipped without ending it, and a keyword is plain text.
        QVERIFY(writeFile(path, "# a project template\n"
                                "NAME = Pumps project\n"
                                "TOOLTIP = First part \\\n"
                                "   NAME = second part\n"
                                "DESCRIPTION = Line one \\\n"
                                "\n"
                                "# skipped inside too\n"
                                "Line two\n"
                                "Ignored line\n"
                                "VARIABLES = A \\\n"
                                "B\\\n"
                                "\\\n"
                                "C\n"
                                "DEFAULTTEMPLATE = main.tpl\n"));
        QString name, toolTip, description, defaultTemplate;
        QStringList variables;
        ProjectTemplateReader reader;
        QVERIFY(reader.read(path, name, toolTip, description, variables, defaultTemplate));
        QCOMPARE(name, QStringLiteral("Pumps project"));
        // Tool tip parts are joined by a blank, while description parts below are joined by a line
        // break.
        QCOMPARE(toolTip, QStringLiteral("First part NAME = second part"));
        QCOMPARE(description, QStringLiteral("Line one\nLine two"));
        // The line holding only a backslash counts as an empty variable.
        QCOMPARE(variables, (QStringList{"A", "B", "", "C"}));
        QCOMPARE(defaultTemplate, m_program.filePath(QStringLiteral("projects/pumps/main.tpl")));

        // A line longer than 512 characters arrives in pieces.
        QVERIFY(writeFile(path, "NAME = " + longName + "\n"));
        QVERIFY(reader.read(path, name, toolTip, description, variables, defaultTemplate));
        // "NAME = " takes 7 of the first 512 characters, leaving 505 of the 600 letters. The other
        // 95 arrive as a line without a keyword and are dropped.
        QCOMPARE(name, QString(512 - 7, QLatin1Char('a')));
        // The tool tip held text from the first read, so a successful read must clear fields the
        // file does not set.
        QVERIFY(toolTip.isEmpty());

        QVERIFY(!reader.read(path + QStringLiteral(".missing"), name, toolTip, description, variables,
                             defaultTemplate));
        // A failed read leaves the caller's values as they were.
        QCOMPARE(name, QString(512 - 7, QLatin1Char('a')));
    }

private:
    // Deletes the folder and its content when the test object goes, after cleanupTestCase has
    // reset the program folder.
    QTemporaryDir m_program;
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below.
QUORVELLE_TEST_MAIN(TestTemplateSetReader)
#include "tst_templatesetreader.moc"
