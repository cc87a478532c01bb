#include "codegenerator/commandline.h"

#include "codegenerator/codegenerationrun.h"
#include "codegenerator/projectsession.h"
#include "core/model/noderegistry.h"
#include "project/modelfilenames.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "formats/nodeset/abstractxmlreader.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "views/uainformationmodel.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file named on the command line cannot be read, in the system's
// words where it has them; empty when it can. A fifo or a device is refused
// at once instead of being read until memory or time runs out.
QString unreadable(const QString& path, const QByteArray& raw)
{
    const QByteArray name = QFile::encodeName(path);
    if (!raw.isEmpty() && name != raw)
        return QStringLiteral("its name is not UTF-8 text");
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(descriptor);
    return QString();
}

// Usage lines go to standard output as they stand.
int wrongUse(const char* line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
    return ExitCode::WrongUse;
}

bool convertModel(const QString& file)
{
    std::unique_ptr<AbstractXmlReader> reader(createXmlReader(file));
    if (!reader) {
        askUser(QuestionKind::Critical, QStringLiteral("Invalid XML file"),
                QStringLiteral("Could not read file ") + file);
        return false;
    }
    if (!reader->import(file)) {
        tracePrintLine(QStringLiteral("Could not convert %1: the model could not be read.").arg(file), 0);
        return false;
    }
    const QString uri = reader->namespaceUri();
    const int ns = uri.isEmpty() ? -1 : namespaceIndex(uri);
    if (ns < 0) {
        tracePrintLine(QStringLiteral("Could not convert %1: it defines no model.").arg(file), 0);
        return false;
    }
    removeDataTypeDictionaryNodes(quint16(ns));
    const QString output = binaryModelFileName(file);
    BinaryExporter exporter;
    if (!exporter.exportModel(output, uri)) {
        tracePrintLine(QStringLiteral("Could not convert %1: %2 could not be written.").arg(file, output), 0);
        return false;
    }
    tracePrintLine(QStringLiteral("Model %1 converted to %2.").arg(file, output), 1);
    return true;
}

// "-g" has nobody to ask: no document is open, the output path stays as the
// project names it, and saving is the session's.
class BatchGenerationHost : public CodeGenerationHost
{
public:
    explicit BatchGenerationHost(ProjectSession& session)
        : m_session(session)
    {
    }
    bool saveAll() override { return m_session.saveBeforeGeneration(); }

private:
    ProjectSession& m_session;
};

} // namespace

ProgramMode programMode(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return ProgramMode::Window;
    const QString& first = arguments.first();
    if (first == QLatin1String("-g"))
        return ProgramMode::Generate;
    if (first == QLatin1String("-c"))
        return ProgramMode::Convert;
    if (first.endsWith(QLatin1String(".vo2pro")))
        return ProgramMode::Window;
    return ProgramMode::Refused;
}

void useStandardErrorOutput()
{
    // Each line once (the trace sink writes it), and no debug diagnostics.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    setTraceOutput(standardErrorTraceSink(), 1);
}

int runConversion(const QStringList& files, const QList<QByteArray>& rawFiles)
{
    if (files.isEmpty())
        return wrongUse("Usage: -c ModelName ModelName ...");
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".xml")))
            return wrongUse("Usage: For converting model must be valid xml files");
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString why = unreadable(files.at(i), rawFiles.value(i));
        if (!why.isEmpty()) {
            tracePrintLine(QStringLiteral("Could not convert %1: %2.").arg(files.at(i), why), 0);
            return ExitCode::Failed;
        }
    }
    for (const QString& file : files) {
        if (!convertModel(file))
            return ExitCode::Failed;
    }
    return ExitCode::Succeeded;
}

int runGeneration(const QStringList& arguments, const QList<QByteArray>& rawArguments)
{
    if (arguments.size() != 2)
        return wrongUse("Usage: -g ProjectName");
    const QString& project = arguments.at(1);
    if (!project.endsWith(QLatin1String(".vo2pro")))
        return wrongUse("Usage: -g ProjectName. ProjectName has to end with \".vo2pro\".");
    const QString why = unreadable(project, rawArguments.value(1));
    if (!why.isEmpty()) {
        tracePrintLine(QStringLiteral("The project file %1 cannot be read: %2.").arg(project, why), 0);
        return ExitCode::Failed;
    }
    setBatchMode(true);
    ProjectSession session;
    // A build script names the project relative to where it runs; so are
    // the project's own relative paths then.
    if (!session.loadProject(QFileInfo(project).absoluteFilePath()))
        return ExitCode::Failed;
    // Templates query the address space through the tree's item model, as
    // in the window; it goes before the session deletes the nodes.
    const int base = namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/"));
    RoDidiNode* root = base < 0 ? nullptr : findNode(UaNodeId(StandardNodeIds::RootFolder, quint16(base)));
    const std::unique_ptr<UaInformationModel> model(root ? new UaInformationModel(root) : nullptr);
    BatchGenerationHost host(session);
    CodeGenerationRun run(session.project(), model.get(), &host);
    run.setHeadless(true);
    return run.run() ? ExitCode::Succeeded : ExitCode::Failed;
}
