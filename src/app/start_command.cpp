#include "app/start_command.h"

#include "app/command_line.h"
#include "platform/hand_over_client.h"
#include "platform/run_folder.h"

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

int prepareStart(int argc, char** argv, QStringList& addresses) {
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
    // Files named relative to where the program was started must survive the installed
    // program's move to its own folder.
    addresses = platform::withLocalFilesAsAddresses(line.addresses);
    platform::enterRunFolder();
    if (!addresses.isEmpty() &&
        platform::handOverAddresses(platform::handOverSocketPath(), addresses))
        return 0;
    return -1;
}
