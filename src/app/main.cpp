#include "app/command_line.h"
#include "app/start_up.h"
#include "platform/application.h"
#include "platform/hand_over.h"
#include "platform/run_folder.h"
#include "webview/engine_rendering.h"

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int print(std::FILE* stream, const QString& text, int exitCode) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = readCommandLine(argumentsOf(argc, argv));
    switch (line.request) {
    case CommandLineRequest::Help:
    case CommandLineRequest::Version:
        return print(stdout, line.text, 0);
    case CommandLineRequest::Refused:
        return print(stderr, line.text, COMMAND_LINE_REFUSED);
    case CommandLineRequest::Browse:
        break;
    }
    // Addresses open in tabs, the way desktops hand links over. Files named relative to where
    // the program was started must survive the installed program's move to its own folder.
    const QStringList addresses = platform::withLocalFilesAsAddresses(line.addresses);
    platform::enterRunFolder();
    // A copy running in this folder takes the addresses, before this one builds anything.
    const QString socket = platform::handOverSocketPath();
    if (!addresses.isEmpty() && platform::handOverAddresses(socket, addresses)) return 0;

    chooseEngineRendering();
    // The toolkit sees no arguments: every one of them was an address.
    static int toolkitArgc = 1;
    platform::startPlatform(toolkitArgc, argv);
    platform::listenForHandOvers(socket);
    return runBrowser(addresses);
}
