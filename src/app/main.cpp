// Tovenka's program entry: one window, run until it closes.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStandardPaths>

#include "app/connectivity.h"
#include "app/tform1.h"

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the embedded browsers need it
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovenka"));
    QApplication::setOrganizationName(QStringLiteral("Tovenka"));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    tovenka::WindowEnvironment environment;
    environment.programFolder = QDir(QApplication::applicationDirPath()).absolutePath().toStdString() + "/";
    environment.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    environment.onlineOverride = tovenka::OnlineOverrideFromEnvironment();

    tovenka::TForm1 form(environment);
    form.show();
    return QApplication::exec();
}
