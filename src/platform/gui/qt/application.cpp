#include "platform/gui/application.h"

#include "platform/gui/control_font.h"
#include "platform/text/qt/qt_text.h"

#include "orvelia_version.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace platform {
namespace {
QApplication* application = nullptr;
}

void startPlatform(int& argc, char** argv) {
    if (application) return;
    // The web engine shares its graphics contexts with the widgets that show it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvelia"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvelia"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ORVELIA_VERSION));
    // The engine lists its start-up parameters on every start; users have no use for them.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.debug=false\n"
                                                    "qt.webenginecontext.info=false"));
    application = new QApplication(argc, argv);
    // The browser speaks French whatever the user's language, the system's own dialogs (colours,
    // folders, files) included; without the toolkit's translations installed they stay English.
    auto* french = new QTranslator(application);
    if (french->load(QStringLiteral("qtbase_fr"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(french);
    useDialogFontForControls();
    // Windows hidden by the tray icon must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

void stopPlatform() {
    delete application;
    application = nullptr;
}

std::string executablePath() {
    return utf8(QCoreApplication::applicationFilePath());
}

std::string workingFolder() {
    return utf8(QDir::currentPath());
}

} // namespace platform
