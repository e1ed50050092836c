/*
 * Applies the process-wide settings that must come before the QApplication exists, in one call
 * shared by the program and its tests.
 */
#include "app/window/application_setup.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "base/vector_state.h"

namespace tovenka {

void PrepareApplication() {
    ClearUpperVectorState();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the embedded browsers need it
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace tovenka
