// The program users start: a small executable that needs only Qt Core, so that handing
// addresses to a running copy costs little. When no copy takes them, it becomes the browser
// (same process, same folder) by executing it.

#include "app/start_command.h"
#include "platform/run_folder.h"

#include <QFile>
#include <cstdio>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    QStringList addresses;
    if (const int exitCode = prepareStart(argc, argv, addresses); exitCode >= 0) return exitCode;

    const QByteArray browser =
        QFile::encodeName(platform::browserExecutable(platform::runningExecutablePath()));
    // "--": whatever an address looks like, the browser takes it as one.
    std::vector<QByteArray> arguments = {browser, "--"};
    for (const QString& address : addresses)
        arguments.push_back(address.toLocal8Bit());
    std::vector<char*> argv2;
    for (QByteArray& argument : arguments)
        argv2.push_back(argument.data());
    argv2.push_back(nullptr);
    ::execv(browser.constData(), argv2.data());
    std::perror(browser.constData());
    return 1;
}
