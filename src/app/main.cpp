// Tovenka's program entry: one window, run until it closes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>

#include "app/window/application_setup.h"
#include "app/window/connectivity.h"
#include "app/window/tform1.h"
#include "base/phase_timing.h"
#include "base/vector_state.h"

int main(int argc, char** argv) {
    tovenka::MarkProgramStart();
    // Before anything else: the browser engine's library has left the vector registers dirty,
    // which slows every SSE instruction of this thread and of every thread it starts (see
    // base/vector_state.h).
    tovenka::ClearUpperVectorState();
    tovenka::PrepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenka"));
    QApplication::setOrganizationName(QStringLiteral("Tovenka"));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    tovenka::WindowEnvironment environment;
    // The library lives beside the program, as it always has; an installed program whose folder
    // the user cannot write keeps it in the user's data folder instead.
    const QString executableFolder = QDir(QApplication::applicationDirPath()).absolutePath();
    QString programFolder = executableFolder;
    if (!QFileInfo(executableFolder).isWritable()) {
        programFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(programFolder);
    }
    environment.programFolder = programFolder.toStdString() + "/";
    environment.resourceFolder = executableFolder.toStdString() + "/";
    environment.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    environment.onlineOverride = tovenka::OnlineOverrideFromEnvironment();

    tovenka::TForm1 form(environment);
    form.show();
    return QApplication::exec();
}
