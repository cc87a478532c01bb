#pragma once

#include "registrydatamodel.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TemplateProcessor;

// Loads the base model, DI and the template fixture model into the registry
// once per process; false when one of them fails.
bool loadTemplateTestModels();

// The namespace index of the fixture model (after loadTemplateTestModels).
quint16 fixtureNamespace();

// A folder for one template run: template files written into it, the program
// folder pointed at it (so relative PROCESS and IMPORT names resolve there),
// an output folder "out", and a processor over the registry.
class TemplateSandbox
{
public:
    TemplateSandbox();
    ~TemplateSandbox();

    bool isValid() const { return m_folder.isValid(); }
    QString folder() const { return m_folder.path(); }
    QString outputFolder() const;
    QString path(const QString& name) const;

    // Writes the text as UTF-8 (folders made as needed); the full path.
    QString write(const QString& name, const QByteArray& text) const;
    QByteArray read(const QString& name) const;

    RegistryDataModel& model() { return m_model; }
    // A new processor over the registry with OutputPath "out"; the sandbox
    // keeps the last one.
    TemplateProcessor& newProcessor();
    TemplateProcessor& processor();

    // Writes "master.vo2" with the text, runs it and answers what the master
    // wrote when it names no output of its own: its OUTPUTNAME is the file
    // "out/result.txt".
    QByteArray run(const QByteArray& templateText);

private:
    QTemporaryDir m_folder;
    RegistryDataModel m_model;
    std::unique_ptr<TemplateProcessor> m_processor;
};
