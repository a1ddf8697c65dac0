// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QShowEvent>

void TMAINForm::FormCreate() {}
void TMAINForm::FormShow() {}
void TMAINForm::FormResize() {}
bool TMAINForm::FormCloseQuery() { return true; }
// The three event overrides in this group hand their event on to QMainWindow, whose own handling
// of resizing, closing and showing would not run otherwise.
void TMAINForm::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }
void TMAINForm::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }
void TMAINForm::showEvent(QShowEvent* event) { QMainWindow::showEvent(event); }
void TMAINForm::connectHandlers() {}
