// Commands of the window whose work is not built yet. Their actions exist in
// their places and stay disabled (MainWindow::isPending); each slot is filled
// in where its command is built.

#include "codegenerator/mainwindow.h"

void MainWindow::sltHelpAbout() {}
