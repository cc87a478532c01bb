#pragma once

#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaextensionobject.h"
#include "core/values/ualocalizedtext.h"
#include "templates/engine/browserecord.h"
#include "templates/engine/pendingoutputs.h"
#include "templates/engine/protectedfiles.h"
#include "templates/engine/templatetoken.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVarLengthArray>

#include <memory>

class DaEnumValue;
class DaField;
class DataModelInterface;
class QTextStream;
class RoDidiNode;
class ScratchFolder;
class Statements;
class TemplateParser;

// One entry of a data type's definition, held through its guarded node, so
// that a node deleted meanwhile reads as absent.
struct DefinitionEntry
{
    QPointer<RoDidiNode> dataType;
    int index = 0;

    DaField* field() const;
    DaEnumValue* enumValue() const;
};

// The overwrite modes: the answers of the overwrite question, which become
// the processor's standing answer, and the values of the setting
// "OverwriteFiles".
namespace OverwriteMode {
constexpr int Yes = 0;      // this file; ask again at the next
constexpr int YesToAll = 1; // every further file but implementation files
constexpr int YesToAllWithImplementationFiles = 2;
constexpr int No = 3;      // not this file; ask again at the next
constexpr int NoToAll = 4; // no further file
} // namespace OverwriteMode

// The overwrite question names a form of its own, which the window shows in
// place of a message box.
namespace OverwriteForm {
inline const QString name = QStringLiteral("OverwriteFiles");
// Question: the existing file's path, and whether the template marked it as
// an implementation file.
inline const QString filePath = QStringLiteral("filePath");
inline const QString implementationFile = QStringLiteral("implementationFile");
// Answer: the "Overwrite Implementation Files" box as the user left it.
inline const QString implementationFiles = QStringLiteral("implementationFiles");
} // namespace OverwriteForm

// The engine of one code-generation run: the tables that templates read and
// write, the loop stacks, the cache of parsed templates and the writing of
// output files through a private scratch folder under the overwrite rules.
// Created once per run, generates every model of it, then deleted.
class TemplateProcessor : public QObject
{
    Q_OBJECT
public:
    enum AbortState { Running = 0, Failed = 1, Canceled = 2 };

    // Kind codes of the names in the variable tables.
    enum VariableKind {
        TextKind = 0,
        CounterKind = 1,
        BrowseListKind = 2,
        MapKind = 3,
        TextListKind = 4,
        ExtensionObjectListKind = 5,
        ArgumentListKind = 6,
        DefineKind = 7,
        ArrayDimensionsListKind = 8,
        LocalizedTextListKind = 9,
        EnumValueListKind = 10,
        EnumListKind = 11,
        FieldListKind = 12,
        ValueNodeKind = 13,
    };

    // PROCESS and IMPORT nest at most this deep (a template reaching itself).
    static constexpr int maximumTemplateNesting = 64;

    TemplateProcessor(DataModelInterface* dataModel, const QString& outputPath, QObject* parent = nullptr);
    ~TemplateProcessor() override;

    // --- the run ---------------------------------------------------------------
    void setVariable(const QString& name, const QString& value);
    // The model files: no output may replace them.
    void setModelFiles(const QStringList& files);
    // Further files no output may replace (the project file, the template
    // set's files). The templates the processor reads are guarded anyway.
    void setProtectedFiles(const ProtectedFiles& files);
    // Reads, verifies and parses each template once before the run, so that
    // a template that cannot be used ends it before any output; false, each
    // failure a level-0 line, when one cannot.
    bool loadTemplates(const QStringList& paths);
    // Runs one master template; isSuccessful() tells the outcome. Its outputs
    // are put in place when it succeeded, or, with `putInPlace` false, wait
    // for commitOutputs() or discardOutputs().
    void generate(const QString& masterTemplate, bool putInPlace = true);
    // Puts the waiting outputs of a successful generate in place; false when
    // one could not be written (the run failed, or was canceled at the retry
    // question).
    bool commitOutputs();
    // Writes none of them; they stay in the scratch folder.
    void discardOutputs();
    QStringList pendingOutputs() const { return m_pending.targets(); }
    // PROCESS/INCLUDE: the template into its own output file; the new abort
    // state.
    int processTemplate(const QString& path);
    // IMPORT: the template's statements into the current output.
    void importTemplate(const QString& path, QTextStream& stream);
    // Whether the output named by OUTPUTNAME may be written.
    bool mayWriteOutputFile();
    void deleteBrowseRecords();

    bool isDebug() const { return m_debug; }
    void setDebug(bool debug) { m_debug = debug; }
    bool isActive() const { return m_abortState == Running; }
    bool isSuccessful() const { return m_abortState == Running; }
    int abortState() const { return m_abortState; }
    int fileCount() const { return m_fileCount; }
    int overwriteMode() const { return m_overwriteMode; }
    const QStringList& createdFiles() const { return m_createdFiles; }
    // This run's own folder of temporary files and refused outputs; empty
    // when no private folder could be made.
    QString scratchFolder() const;
    quint16 namespaceIndex() const;

    // Marks the run failed (abort state 1).
    void fail();
    // Lets queued events (Cancel) through about every 100 ms of a long loop.
    void keepResponsive();

    // --- variables (lookup) -------------------------------------------------
    QString variable(const QString& name);
    void expandLoopNames(TemplateTokens& tokens) const;
    // The same for the text of one name.
    void expandLoopNamesIn(QString& text) const;
    QString expandLoopName(const QString& text) const;
    QString argumentValue(const QString& text);
    // Changes (to a number no processor had before) whenever a command runs,
    // a variable is set or a loop variable comes or goes: a value read by a
    // plain name stays valid while it does not change.
    quint64 lookupEpoch() const { return m_lookupEpoch; }
    // Whether the name, as written, reads a text, counter or define of the
    // tables alone: no dot, index, built-in name or data model.
    bool isPlainTableName(const QString& name) const;
    // Appends the leading name tokens' texts (with "+", quotes and modifier
    // calls) and takes them off the list.
    void readNameExpression(QString& result, TemplateTokens& tokens);
    qint64 evaluateInteger(const TemplateTokens& tokens);
    void define(const QString& name, qint32 value);

    // --- GET and commands ---------------------------------------------------
    QString get(TemplateTokens tokens);
    void applyModifiers(QString& text, TemplateTokens& tokens);
    QString replaceByRules(const QString& text, const QString& rules);
    void executeCommand(TemplateTokens tokens);
    void executeImport(TemplateTokens tokens, QTextStream& stream);
    QString templateFileArgument(TemplateTokens& tokens);

    // --- loops --------------------------------------------------------------
    void pushLoopPlaceholder(const QString& text);
    void pushLoopVariable(const QString& name);
    void pushLoopValue(const QString& text);
    void popLoopValue();
    void dropLoopPlaceholder();
    void popLoopVariable();
    // The element texts a FOREACH walks, by the kind of its list.
    QStringList foreachElements(const TemplateTokens& tokens);
    // By the number after "<list name>.", ascending; equal numbers come out in
    // the reverse of their order.
    static void sortNumeric(QStringList& elements, const QString& listName);

    // Hands the map the templates filled under that name to the caller and
    // removes it (empty when there is none).
    QMap<QString, QString> takeMap(const QString& name);

    bool hasBrowseList(const QString& name) const { return m_browseLists.contains(name); }
    bool hasMap(const QString& name) const { return m_textMaps.contains(name); }
    bool mapHasKey(const QString& map, const QString& key) const;
    bool hasTextList(const QString& name) const;

    // --- properties ---------------------------------------------------------
    QString fieldProperty(const QList<DefinitionEntry>& fields, const QString& name) const;
    QString valueProperty(RoDidiNode* node, const QString& name) const;

public slots:
    void sltCancel();

private:
    void registerBuiltIns();
    void setKind(const QString& name, int kind)
    {
        m_variableKinds.insert(name, kind);
        touchLookups();
    }
    void touchLookups();
    int kindOf(const QString& name) const { return m_variableKinds.value(name, -1); }
    // The tree of a PROCESSed or IMPORTed file, read and parsed once.
    Statements* cachedTemplate(const QString& path, int reportLevel = 1);
    void generateFailed(const QString& message, const char* debugLine);
    void reportSummary(int files);
    void writeRefused(const QString& temporary, const QString& outputName);
    PendingOutputs::Answer outputFailed(const QString& target, const QString& reason, bool canRetry);
    bool askOverwrite(const QString& file, bool implementationFile);
    QString temporaryFileName(const QString& templatePath);

    // Lookup parts.
    QString lookUp(const QString& name);
    QString builtInVariable(const QString& name, bool* found);
    // parts: the name's dotted parts, the list's name first.
    QString browseListEntry(const QString& name, const QVarLengthArray<QStringView, 8>& parts);
    QString mapEntry(const QString& name, const QStringList& parts);
    QString textListEntry(const QString& name, const QStringList& parts);
    QString localizedTextEntry(const QString& name, const QStringList& parts);
    QStringList listElementTexts(const QString& name);

    // Commands.
    void commandSet(TemplateTokens& tokens);
    void commandSetInt(TemplateTokens& tokens);
    void commandOutputName(TemplateTokens& tokens);
    void commandDefine(TemplateTokens& tokens);
    void commandMapInsert(TemplateTokens& tokens);
    void commandListInsert(TemplateTokens& tokens);
    void commandSetValue(TemplateTokens& tokens);
    void commandCreateDir(TemplateTokens& tokens);
    QString getValueForSet(TemplateTokens& tokens, bool twoLevels);
    // List commands.
    void commandSetBrowseList(TemplateTokens& tokens);
    void commandClearBrowseList(TemplateTokens& tokens);
    void commandSetObjectsList(TemplateTokens& tokens);
    void commandSetArgumentList(TemplateTokens& tokens);
    void commandSetArrayDimensionsList(TemplateTokens& tokens);
    void commandSetLocalizedTextList(TemplateTokens& tokens);
    void commandSetEnumValueList(TemplateTokens& tokens);
    void commandSetEnumList(TemplateTokens& tokens);
    void commandSetFieldList(TemplateTokens& tokens, bool full);
    void commandClearList(TemplateTokens& tokens, int kind);
    RoDidiNode* nodeArgument(const TemplateToken& token, bool byShortNodeId = false);
    BrowseRecordPointer browseEntry(const QString& path) const;

    DataModelInterface* m_dataModel;
    std::unique_ptr<TemplateParser> m_parser;
    std::unique_ptr<ScratchFolder> m_scratch;

    QHash<QString, int> m_variableKinds;
    QHash<QString, QString> m_textVariables;
    QHash<QString, qint64> m_counters;
    QHash<QString, BrowseRecordList> m_browseLists;
    QHash<QString, QMap<QString, QString>> m_textMaps;
    QHash<QString, QStringList> m_textLists;
    QHash<QString, qint32> m_defines;
    QHash<QString, QList<UaExtensionObject>> m_extensionObjectLists;
    QHash<QString, QList<UaArgument>> m_argumentLists;
    QHash<QString, QList<quint32>> m_arrayDimensionsLists;
    QHash<QString, QList<UaLocalizedText>> m_localizedTextLists;
    QHash<QString, QList<UaEnumValueType>> m_enumValueLists;
    QHash<QString, QList<DefinitionEntry>> m_enumLists;
    QHash<QString, QList<DefinitionEntry>> m_fieldLists;
    QHash<QString, QPointer<RoDidiNode>> m_valueNodes;

    int m_counterValue = 0;
    QString m_outputName;
    QString m_outputPath;
    ProtectedFiles m_protected;
    PendingOutputs m_pending;
    bool m_overwriteAllowed = true;
    int m_overwriteMode = OverwriteMode::No;
    QString m_loopVariable;
    QStringList m_loopValues;
    QStringList m_loopVariableNames;
    QList<Statements*> m_parseStack;
    QHash<QString, std::shared_ptr<Statements>> m_cachedTemplates;
    int m_fileCount = 0;
    bool m_branchFlag = false;
    QStringList m_createdFiles;
    bool m_debug = false;
    int m_abortState = Running;
    int m_templateNesting = 0;
    int m_lookupDepth = 0;
    quint64 m_lookupEpoch = 0;
    int m_temporaryCount = 0;
    QElapsedTimer m_responsive;
};
