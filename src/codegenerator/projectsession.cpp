#include "codegenerator/projectsession.h"

#include "core/values/askuser.h"
#include "core/values/traceoutput.h"

ProjectSession::ProjectSession(QObject* parent)
    : QObject(parent)
{
}

ProjectSession::~ProjectSession() = default;

void ProjectSession::offerRecovery()
{
}

bool ProjectSession::restoreProject()
{
    return false;
}

bool ProjectSession::loadProject(const QString& path)
{
    // The project layer is not there yet.
    tracePrintLine(QStringLiteral("Cannot load %1: projects are not built yet.").arg(path), 0);
    return false;
}

bool ProjectSession::closeProject(bool)
{
    return true;
}

bool ProjectSession::confirmQuit()
{
    return true;
}

int ProjectSession::maybeSaveModels()
{
    return AskButton::Save;
}

void ProjectSession::autoSave()
{
}

bool ProjectSession::saveAll()
{
    return false;
}

bool ProjectSession::saveAllModels()
{
    return false;
}

bool ProjectSession::saveProject()
{
    return false;
}

bool ProjectSession::saveProjectAs(const QString&)
{
    return false;
}
