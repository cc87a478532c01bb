// Commands of the window whose work is not built yet. Their actions exist in
// their places and stay disabled (MainWindow::isPending); each slot is filled
// in where its command is built.

#include "codegenerator/mainwindow.h"

void MainWindow::sltCompile() {}
void MainWindow::sltHelpCheckForUpdates() {}
void MainWindow::sltUpdateReplyFinished(QNetworkReply*) {}
void MainWindow::sltHelpAbout() {}
void MainWindow::sltHelpContents() {}
void MainWindow::sltAddNode() {}
void MainWindow::sltAddReference() {}
void MainWindow::sltChangeNode() {}
void MainWindow::sltDeleteNode() {}
void MainWindow::sltUpdateInformationModelTreeViews(const QList<UaNodeId>&) {}
void MainWindow::sltAddArguments() {}
void MainWindow::sltAddExistingModel() {}
void MainWindow::sltAddNewModel() {}
void MainWindow::sltAddStandardModel() {}
void MainWindow::sltExportMultipleModels() {}
void MainWindow::sltEditNodeAccessInfoGroups() {}
void MainWindow::sltSetOutputPath() {}
void MainWindow::sltOpenOutputPath() {}
void MainWindow::sltCopyTempFiles() {}
void MainWindow::sltChangeTemplateSet() {}
void MainWindow::sltNewProjectWizard() {}
void MainWindow::sltSetGenerate() {}
void MainWindow::sltUnsetGenerate() {}
void MainWindow::sltSetColor() {}
void MainWindow::sltRemoveModel() {}
void MainWindow::sltExternalUpdate() {}
void MainWindow::sltCompress() {}
void MainWindow::sltPublishModel() {}
void MainWindow::sltSaveXML() {}
void MainWindow::sltExportNodeIds() {}
void MainWindow::sltExportHtml() {}
void MainWindow::sltLockModel() {}
void MainWindow::sltUnlockModel() {}
void MainWindow::sltModelExtensions() {}
void MainWindow::sltUpdateEncodingNodes() {}
void MainWindow::sltCheckConsistency() {}
void MainWindow::sltRenameProjectNode() {}
void MainWindow::sltRemoveProjectNode() {}
void MainWindow::sltEditSettings() {}
void MainWindow::sltSelectNamespacesForTreeView() {}
void MainWindow::sltSelectNodeIdNumbers() {}
void MainWindow::sltFind() {}
void MainWindow::sltFindNode(const QString&) {}
void MainWindow::sltSelectAggregates() {}
void MainWindow::sltRecalculateNodeIds() {}
void MainWindow::sltSelectAdditionalReferences() {}
void MainWindow::sltTypeAdded(RoDidiNode*, RoDidiNode*) {}
void MainWindow::sltTypeModified(RoDidiNode*) {}
void MainWindow::sltCheckChildren() {}
void MainWindow::sltInstanceDeclarationModified(RoDidiNode*) {}
void MainWindow::sltInstanceModified(RoDidiNode*) {}
void MainWindow::sltDeleteVariableType(RoDidiNode*) {}
void MainWindow::sltUpdateInstances() {}
void MainWindow::sltRemoveUnreferencedNodes() {}
void MainWindow::sltFindUnreferencedNodes() {}
void MainWindow::sltRemoveHasTypeDefinitionMethod() {}
